import { PackageX } from 'lucide-react';

/** Shown in a built-in module's tab while this build carries no code for it. */
export function ModuleNotInBuild({ label }: { label: string }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-2 text-center">
      <PackageX className="h-10 w-10 text-muted-foreground" aria-hidden />
      <h2 className="text-lg font-semibold">{label}</h2>
      <p className="text-sm text-muted-foreground">This module is not included in this build.</p>
    </div>
  );
}
