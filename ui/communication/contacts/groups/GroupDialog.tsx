import { Check } from 'lucide-react';
import { useId, useState } from 'react';
import { inputClass } from '../../../core/auth/formParts';
import { messageOf } from '../../../core/auth/messageOf';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { contactsApi } from '../contactsApi';
import type { ContactGroup } from '../types';
import { GROUP_COLORS } from './colors';

interface Props {
  /** The group to edit; null creates one. */
  group: ContactGroup | null;
  onClose: () => void;
  onSaved: () => void;
}

/** "Create Group" / "Edit Group": name, description and one of eight colours. */
export function GroupDialog({ group, onClose, onSaved }: Props) {
  const nameId = useId();
  const descriptionId = useId();
  const [name, setName] = useState(group?.name ?? '');
  const [description, setDescription] = useState(group?.description ?? '');
  const [color, setColor] = useState<string>(group?.color ?? GROUP_COLORS[0]);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const save = async () => {
    if (name.trim() === '') {
      setError('Group name is required');
      return;
    }
    setSaving(true);
    setError(null);
    const fields = { name: name.trim(), description: description.trim(), color };
    try {
      if (group === null) await contactsApi().createContactGroup(fields);
      else await contactsApi().updateContactGroup(group.id, fields);
      onSaved();
    } catch (failure) {
      setError(messageOf(failure, 'Failed to save group'));
      setSaving(false);
    }
  };

  return (
    <DialogFrame title={group === null ? 'Create Group' : 'Edit Group'} onClose={onClose}>
      <div className="flex flex-col gap-1.5">
        <label htmlFor={nameId} className="text-sm font-medium">
          Name *
        </label>
        <input
          id={nameId}
          value={name}
          autoFocus
          placeholder="Group name"
          onChange={(event) => {
            setName(event.target.value);
          }}
          className={inputClass}
        />
      </div>
      <div className="flex flex-col gap-1.5">
        <label htmlFor={descriptionId} className="text-sm font-medium">
          Description
        </label>
        <input
          id={descriptionId}
          value={description}
          placeholder="Optional description"
          onChange={(event) => {
            setDescription(event.target.value);
          }}
          className={inputClass}
        />
      </div>
      <div className="flex flex-col gap-1.5">
        <span className="text-sm font-medium">Color</span>
        <div className="flex flex-wrap gap-2" role="radiogroup" aria-label="Color">
          {GROUP_COLORS.map((swatch) => (
            <button
              key={swatch}
              type="button"
              role="radio"
              aria-checked={color === swatch}
              aria-label={swatch}
              onClick={() => {
                setColor(swatch);
              }}
              className={`flex h-7 w-7 items-center justify-center rounded-full ring-offset-2 ring-offset-card transition ${
                color === swatch ? 'ring-2 ring-foreground' : 'hover:scale-110'
              }`}
              style={{ backgroundColor: swatch }}
            >
              {color === swatch ? <Check className="h-4 w-4 text-white" aria-hidden /> : null}
            </button>
          ))}
        </div>
      </div>
      <FormActions
        error={error}
        onCancel={onClose}
        confirmLabel={saving ? 'Saving...' : group === null ? 'Create' : 'Save'}
        confirmDisabled={saving}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
