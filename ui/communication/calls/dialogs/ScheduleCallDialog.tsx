import { useId, useState } from 'react';
import { Field, FormError } from '../../../core/auth/formParts';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { DatePicker } from '../../../core/components/DatePicker';
import { FormActions } from '../../../core/components/FormActions';
import { isoDate } from '../../../core/time/calendar';
import type { ChatUser } from '../../chat/types';
import { nameOf } from '../../shared/names';
import { callsApi } from '../callsApi';
import { fireAtOf, scheduledCall } from '../meetings';
import { ParticipantPicker } from './ParticipantPicker';
import { TimePicker } from './TimePicker';
import { Switch } from '../../../core/components/Switch';

interface Props {
  /** The organisation whose reminders hold the meeting; none disables scheduling. */
  orgId: string | null;
  onClose: () => void;
  onScheduled: () => Promise<void>;
}

function Label({ htmlFor, children }: { htmlFor?: string; children: string }) {
  return (
    <label htmlFor={htmlFor} className="text-sm font-medium">
      {children}
    </label>
  );
}

/** "Schedule a Call": a title, a day and time, the people, and whether it starts by itself. */
export function ScheduleCallDialog({ orgId, onClose, onScheduled }: Props) {
  const [title, setTitle] = useState('');
  const [date, setDate] = useState('');
  const [time, setTime] = useState('');
  const [chosen, setChosen] = useState<ChatUser[]>([]);
  const [autoTrigger, setAutoTrigger] = useState(false);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const ids = { date: useId(), time: useId(), auto: useId() };
  const ready = chosen.length > 0 && date !== '' && time !== '' && !saving;

  const save = async () => {
    const fireAt = fireAtOf(date, time);
    if (!ready || fireAt === null) return;
    if (orgId === null) {
      setError('Select an organization to schedule calls.');
      return;
    }
    setSaving(true);
    setError(null);
    const participants = chosen.map((user) => ({
      id: user.id,
      display_name: nameOf({ [user.id]: user }, user.id),
    }));
    try {
      await callsApi().createReminder(
        orgId,
        scheduledCall(title, fireAt, participants, autoTrigger),
      );
      onClose();
      void onScheduled();
    } catch (failure) {
      console.error('Failed to schedule call:', failure);
      setError('The call could not be scheduled. Please try again.');
      setSaving(false);
    }
  };

  return (
    <DialogFrame title="Schedule a Call" onClose={onClose}>
      <p className="-mt-2 text-sm text-muted-foreground">Set a time and invite participants</p>
      <Field
        label="Meeting Title"
        value={title}
        maxLength={200}
        placeholder="Team standup, 1:1 sync..."
        onChange={(event) => {
          setTitle(event.target.value);
        }}
      />
      <div className="grid grid-cols-2 gap-3">
        <div className="flex flex-col gap-1.5">
          <Label htmlFor={ids.date}>Date *</Label>
          <DatePicker
            id={ids.date}
            value={date}
            onChange={setDate}
            minDate={isoDate(new Date())}
            placeholder="Pick a date"
          />
        </div>
        <div className="flex flex-col gap-1.5">
          <Label htmlFor={ids.time}>Time *</Label>
          <TimePicker id={ids.time} value={time} onChange={setTime} />
        </div>
      </div>
      <div className="flex flex-col gap-1.5">
        <Label>Participants *</Label>
        <ParticipantPicker chosen={chosen} onChange={setChosen} disabled={saving} />
      </div>
      <div className="flex items-start justify-between gap-4">
        <div className="flex flex-col gap-0.5">
          <label htmlFor={ids.auto} className="text-sm font-medium">
            Auto-trigger call
          </label>
          <p className="text-xs text-muted-foreground">
            Automatically initiate the call to all participants when the scheduled time arrives
          </p>
        </div>
        <Switch id={ids.auto} checked={autoTrigger} onChange={setAutoTrigger} />
      </div>
      <FormError>{error}</FormError>
      <FormActions
        error={null}
        onCancel={onClose}
        confirmLabel={saving ? 'Scheduling...' : 'Schedule Call'}
        confirmDisabled={!ready}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
