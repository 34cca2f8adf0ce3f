import { AddButton } from '../shared/AddButton';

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
        <AddButton label={props.addLabel} onClick={props.onAdd} className="ml-auto" />
      )}
    </div>
  );
}
