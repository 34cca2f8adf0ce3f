import { ShieldOff } from 'lucide-react';

/** What a member sees where they hold no permission. */
export function NoAccess({ text }: { text: string }) {
  return (
    <div className="flex flex-1 flex-col items-center justify-center gap-3 p-10 text-center">
      <ShieldOff className="h-10 w-10 text-muted-foreground" aria-hidden />
      <h2 className="text-lg font-semibold">No Access</h2>
      <p className="max-w-sm text-sm text-muted-foreground">{text}</p>
    </div>
  );
}
