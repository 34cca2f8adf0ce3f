import type { ReactNode } from 'react';

/** A small rounded status label; `look` gives its colours. */
export function Chip({ look, children }: { look: string | undefined; children: ReactNode }) {
  return <span className={`rounded-full px-2 py-0.5 text-xs ${look ?? ''}`}>{children}</span>;
}
