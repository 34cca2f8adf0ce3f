import { useState } from 'react';
import { DatePicker } from '../../../core/components/DatePicker';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { SmallButton } from '../../shared/RowActions';
import { formatLocalDate, todayDateOnly } from '../../shared/format';
import { contractsApi } from '../api';
import type { Reminder } from '../types';
import { Section } from './Section';
import { FormDialog } from '../FormDialog';
import { runConfirmed } from '../confirmed';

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
  const remove = (reminder: Reminder) =>
    runConfirmed(
      `Delete the reminder "${reminder.title}"?`,
      async () => {
        await contractsApi.deleteReminder(orgId, reminder.id);
        onChanged();
      },
      'The reminder was not deleted',
    );

  return (
    <Section
      title="Reminders"
      actions={
        canWrite ? (
          <SmallButton
            onClick={() => {
              setAdding(true);
              setDate('');
              setTitle('');
              setDescription('');
              setError(null);
            }}
          >
            Add Reminder
          </SmallButton>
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
                <SmallButton
                  onClick={() => {
                    void remove(reminder);
                  }}
                >
                  Delete
                </SmallButton>
              )}
            </li>
          ))}
        </ul>
      )}
      {adding && (
        <FormDialog
          title="Add Reminder"
          onClose={() => {
            setAdding(false);
          }}
          error={error}
          confirmLabel="Add Reminder"
          confirmDisabled={date === '' || title.trim() === ''}
          onConfirm={() => {
            void save();
          }}
        >
          <FieldGroup label="Date *">
            <DatePicker value={date} onChange={setDate} minDate={todayDateOnly()} />
          </FieldGroup>
          <Field label="Title *">
            <TextInput value={title} onChange={setTitle} maxLength={200} />
          </Field>
          <Field label="Description">
            <TextInput value={description} onChange={setDescription} />
          </Field>
        </FormDialog>
      )}
    </Section>
  );
}
