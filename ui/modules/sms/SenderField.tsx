import { FieldGroup } from '../shared/formParts';
import { SelectDropdown } from '../shared/SelectDropdown';

interface Props {
  value: string;
  onChange: (value: string) => void;
  senderIds: readonly string[];
  /** Offers a way to the sender-ID requests when there are no approved names. */
  onOpenSettings?: () => void;
}

/** The approved sender IDs to send as, or a note that there are none. */
export function SenderField({ value, onChange, senderIds, onOpenSettings }: Props) {
  return (
    <FieldGroup label="Sender ID">
      {senderIds.length === 0 ? (
        <p className="text-sm text-muted-foreground">
          No sender IDs configured.{' '}
          {onOpenSettings !== undefined && (
            <button type="button" className="text-primary underline" onClick={onOpenSettings}>
              Go to Settings
            </button>
          )}
        </p>
      ) : (
        <SelectDropdown
          aria-label="Sender ID"
          value={value}
          onChange={onChange}
          options={senderIds.map((name) => ({ value: name, label: name }))}
        />
      )}
    </FieldGroup>
  );
}
