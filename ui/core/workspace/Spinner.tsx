import { LoaderCircle } from 'lucide-react';

export function Spinner({ className = 'h-6 w-6' }: { className?: string }) {
  return (
    <LoaderCircle
      aria-hidden="true"
      className={`animate-spin text-muted-foreground ${className}`}
    />
  );
}

/** A spinner centred in the space it is given. */
export function CentredSpinner({ text }: { text?: string }) {
  return (
    <div role="status" className="flex h-full flex-col items-center justify-center gap-3">
      <Spinner className="h-8 w-8" />
      {text !== undefined && <p className="text-sm text-muted-foreground">{text}</p>}
    </div>
  );
}
