import { Plus } from 'lucide-react';
import type { ReactNode } from 'react';
import { primaryButton } from '../shared/formStyles';

/** A tab's heading with its add button, shown to those who may add. */
export function TabHeading(props: {
  title: string;
  addLabel: string;
  canAdd: boolean;
  onAdd: () => void;
}) {
  return (
    <div className="flex items-center gap-2">
      <h2 className="text-lg font-semibold">{props.title}</h2>
      {props.canAdd && (
        <button type="button" className={`${primaryButton} ml-auto`} onClick={props.onAdd}>
          <Plus className="h-4 w-4" aria-hidden />
          {props.addLabel}
        </button>
      )}
    </div>
  );
}

/** "Loading <what>..." while loading, "No <what> found" when empty, else the list itself. */
export function ListState(props: {
  what: string;
  loading: boolean;
  empty: boolean;
  children: ReactNode;
}) {
  if (props.loading) {
    return <p className="text-sm text-muted-foreground">{`Loading ${props.what}...`}</p>;
  }
  if (props.empty) {
    return (
      <p className="py-6 text-center text-sm text-muted-foreground">{`No ${props.what} found`}</p>
    );
  }
  return props.children;
}
