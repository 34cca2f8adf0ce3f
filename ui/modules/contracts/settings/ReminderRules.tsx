import { useCallback, useState } from 'react';
import { Switch } from '../../../core/components/Switch';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { Field, FieldGroup, TextInput } from '../../shared/formParts';
import { primaryButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { contractsApi } from '../api';
import { settingsApi, type ReminderRule } from './settingsApi';
import { useLoadedList } from '../../shared/useLoadedList';
import { ErrorLine } from '../../shared/ErrorLine';
import { runConfirmed } from '../confirmed';

/** Rules that make reminders so many days before a contract expires or its notice falls due. */
export function ReminderRules({ orgId }: { orgId: string }) {
  const loadRules = useCallback(() => settingsApi.listRules(orgId), [orgId]);
  const loadCategories = useCallback(() => contractsApi.listCategories(orgId), [orgId]);
  const rules = useLoadedList<ReminderRule>(loadRules, 'Contracts', 'reminder rules');
  const categories = useLoadedList(loadCategories, 'Contracts', 'categories');
  const [categoryId, setCategoryId] = useState('');
  const [days, setDays] = useState('30');
  const [type, setType] = useState('EXPIRY');
  const [error, setError] = useState<string | null>(null);

  const add = async () => {
    const daysBefore = Number(days.trim());
    if (!Number.isInteger(daysBefore) || daysBefore < 1) {
      setError('Days Before Expiry must be a whole number of at least 1.');
      return;
    }
    try {
      await settingsApi.createRule(orgId, {
        category_id: categoryId === '' ? null : categoryId,
        days_before: daysBefore,
        reminder_type: type,
        is_active: true,
      });
      setError(null);
      rules.reload();
    } catch (failure) {
      setError(failure instanceof Error ? failure.message : 'Failed to save');
    }
  };
  const update = async (rule: ReminderRule, isActive: boolean) => {
    try {
      await settingsApi.updateRule(orgId, rule.id, { is_active: isActive });
      rules.reload();
    } catch (failure) {
      console.error('[Contracts] The rule was not changed:', failure);
    }
  };
  const remove = (rule: ReminderRule) =>
    runConfirmed(
      'Delete this reminder rule?',
      async () => {
        await settingsApi.deleteRule(orgId, rule.id);
        rules.reload();
      },
      'The rule was not deleted',
    );

  return (
    <section className="flex flex-col gap-3">
      <div>
        <h3 className="font-medium">Reminder Rules</h3>
        <p className="text-sm text-muted-foreground">
          Configure automatic reminders before contract expiry dates.
        </p>
      </div>
      <ul className="flex flex-col gap-2">
        {rules.items.map((rule) => (
          <li
            key={rule.id}
            className="flex items-center justify-between rounded-md border p-2 text-sm"
          >
            <span>
              {rule.category_name ?? 'All categories'} · {rule.days_before} days ·{' '}
              {rule.reminder_type}
            </span>
            <span className="flex items-center gap-2">
              <Switch
                id={`rule-${rule.id}`}
                checked={rule.is_active}
                label={rule.is_active ? 'Active' : 'Inactive'}
                onChange={(checked) => void update(rule, checked)}
              />
              <span className="text-xs">{rule.is_active ? 'Active' : 'Inactive'}</span>
              <SmallButton onClick={() => void remove(rule)}>Delete</SmallButton>
            </span>
          </li>
        ))}
      </ul>
      <div className="grid gap-3 rounded-md border p-3 sm:grid-cols-4">
        <FieldGroup label="Category">
          <SelectDropdown
            value={categoryId}
            onChange={setCategoryId}
            options={[
              { value: '', label: 'All categories' },
              ...categories.items.map((one) => ({ value: one.id, label: one.name })),
            ]}
          />
        </FieldGroup>
        <Field label="Days Before Expiry *">
          <TextInput value={days} onChange={setDays} inputMode="numeric" />
        </Field>
        <FieldGroup label="Type">
          <SelectDropdown
            value={type}
            onChange={setType}
            options={[
              { value: 'EXPIRY', label: 'EXPIRY' },
              { value: 'RENEWAL_NOTICE', label: 'RENEWAL_NOTICE' },
            ]}
          />
        </FieldGroup>
        <div className="flex items-end">
          <button type="button" className={primaryButton} onClick={() => void add()}>
            Add Rule
          </button>
        </div>
      </div>
      <ErrorLine error={error} />
    </section>
  );
}
