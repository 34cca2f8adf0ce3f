import type { ReactNode } from 'react';

/** A titled block of the contract page, with its actions on the right of the title. */
export function Section(props: { title: string; actions?: ReactNode; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-2 rounded-md border p-4" aria-label={props.title}>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <h3 className="font-medium">{props.title}</h3>
        {props.actions !== undefined && <div className="flex gap-2">{props.actions}</div>}
      </div>
      {props.children}
    </section>
  );
}
