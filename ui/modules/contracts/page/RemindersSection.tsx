import { useState } from 'react';
import { DatePicker } from '../../../core/components/DatePicker';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { smallButton } from '../../shared/formStyles';
import { formatLocalDate, todayDateOnly } from '../../shared/format';
import { contractsApi } from '../api';
import type { Reminder } from '../types';
import { Section } from './Section';

interface Props {
  orgId: string;
  contractId: string;
  reminders: Reminder[];
  canWrite: boolean;
  onChanged: () => void;
}

/** The contract's reminders, automatic and written by hand. */
export function RemindersSection({ orgId, contractId, reminders, canWrite, onChanged }: Props) {
  const [adding, setAdding] = useState(false);
  const [date, setDate] = useState('');
  const [title, setTitle] = useState('');
  const [description, setDescription] = useState('');
  const [error, setError] = useState<string | null>(null);

  const save = async () => {
    try {
      await contractsApi.addReminder(orgId, contractId, {
        reminder_date: date,
        title: title.trim(),
        ...(description.trim() === '' ? {} : { description: description.trim() }),
      });
      setAdding(false);
      onChanged();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : 'The reminder was not saved');
    }
  };
  const remove = async (reminder: Reminder) => {
    if (!window.confirm(`Delete the reminder "${reminder.title}"?`)) return;
    try {
      await contractsApi.deleteReminder(orgId, reminder.id);
      onChanged();
    } catch (failure) {
      console.error('[Contracts] The reminder was not deleted:', failure);
    }
  };

  return (
    <Section
      title="Reminders"
      actions={
        canWrite ? (
          <button
            type="button"
            className={smallButton}
            onClick={() => {
              setAdding(true);
              setDate('');
              setTitle('');
              setDescription('');
              setError(null);
            }}
          >
            Add Reminder
          </button>
        ) : undefined
      }
    >
      {reminders.length === 0 ? (
        <p className="text-sm text-muted-foreground">No reminders for this contract.</p>
      ) : (
        <ul className="flex flex-col gap-1 text-sm">
          {reminders.map((reminder) => (
            <li key={reminder.id} className="flex items-start justify-between gap-2">
              <div>
                <p className="font-medium">{reminder.title}</p>
                <p className="text-xs text-muted-foreground">
                  {formatLocalDate(reminder.reminder_date)} ·{' '}
                  {reminder.source === 'AUTO' ? 'Auto' : 'Manual'}
                  {reminder.is_sent && ' · Sent'}
                </p>
              </div>
              {canWrite && (
                <button
                  type="button"
                  className={smallButton}
                  onClick={() => {
                    void remove(reminder);
                  }}
                >
                  Delete
                </button>
              )}
            </li>
          ))}
        </ul>
      )}
      {adding && (
        <DialogFrame
          title="Add Reminder"
          onClose={() => {
            setAdding(false);
          }}
        >
          <div className="flex flex-col gap-3">
            <FieldGroup label="Date *">
              <DatePicker value={date} onChange={setDate} minDate={todayDateOnly()} />
            </FieldGroup>
            <Field label="Title *">
              <TextInput value={title} onChange={setTitle} maxLength={200} />
            </Field>
            <Field label="Description">
              <TextInput value={description} onChange={setDescription} />
            </Field>
            <FormActions
              error={error}
              onCancel={() => {
                setAdding(false);
              }}
              confirmLabel="Add Reminder"
              confirmDisabled={date === '' || title.trim() === ''}
              onConfirm={() => {
                void save();
              }}
            />
          </div>
        </DialogFrame>
      )}
    </Section>
  );
}
