import { Shield } from 'lucide-react';
import { useState } from 'react';
import { PickerButton, Popover } from '../../../core/components/Popover';
import { fieldClass } from '../../shared/formStyles';

/** A role of the organisation, chosen from a searchable list. */
export function RolePicker(props: {
  roles: readonly string[];
  value: string;
  onChange: (role: string) => void;
  label: string;
}) {
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState('');
  const text = search.trim().toLowerCase();
  const matching = props.roles.filter((role) => role.toLowerCase().includes(text));
  return (
    <Popover
      open={open}
      onClose={() => {
        setOpen(false);
      }}
      label={props.label}
      trigger={
        <PickerButton
          open={open}
          onToggle={() => {
            setOpen(!open);
          }}
          icon={Shield}
          text={props.value}
          placeholder="Choose a role"
        />
      }
    >
      <div className="flex w-60 flex-col gap-2">
        <input
          className={fieldClass}
          placeholder="Search roles..."
          value={search}
          autoFocus
          onChange={(event) => {
            setSearch(event.target.value);
          }}
        />
        {matching.length === 0 ? (
          <p className="text-sm text-muted-foreground">No roles found</p>
        ) : (
          <ul className="max-h-48 overflow-y-auto text-sm" role="listbox" aria-label="Roles">
            {matching.map((role) => (
              <li key={role}>
                <button
                  type="button"
                  role="option"
                  aria-selected={role === props.value}
                  className="w-full rounded px-2 py-1 text-left hover:bg-muted"
                  onClick={() => {
                    props.onChange(role);
                    setOpen(false);
                    setSearch('');
                  }}
                >
                  {role}
                </button>
              </li>
            ))}
          </ul>
        )}
      </div>
    </Popover>
  );
}
