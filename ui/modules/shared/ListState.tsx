import type { ReactNode } from 'react';

/** `loading` until the list arrives (null), `empty` when it has nothing, else the list itself. */
export function ListState<T>({
  items,
  loading,
  empty,
  children,
}: {
  items: readonly T[] | null;
  loading: string;
  empty: string;
  children: (items: readonly T[]) => ReactNode;
}) {
  if (items === null) return <p className="text-sm text-muted-foreground">{loading}</p>;
  if (items.length === 0) {
    return <p className="p-6 text-center text-sm text-muted-foreground">{empty}</p>;
  }
  return children(items);
}
