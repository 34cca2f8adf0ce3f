import { useState } from 'react';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { helpdeskApi } from '../api';
import { PriorityBadge } from '../Badges';
import { priorityLabel } from '../format';
import { PRIORITIES, type Category, type SlaPolicy } from '../types';
import type { SettingsData } from './HelpdeskSettings';
import { buttonClass, inputClass, minutesOf, settingsAction } from './settingsAction';

const PRIORITY_OPTIONS = PRIORITIES.map((value) => ({ value, label: priorityLabel(value) }));

interface Props {
  orgId: string;
  data: SettingsData;
  onChanged: () => void;
}

function NewPolicy({ orgId, onChanged }: { orgId: string; onChanged: () => void }) {
  const [name, setName] = useState('');
  const [priority, setPriority] = useState('medium');
  const [response, setResponse] = useState('60');
  const [resolution, setResolution] = useState('480');
  const [busy, setBusy] = useState(false);
  const responseMinutes = minutesOf(response);
  const resolutionMinutes = minutesOf(resolution);
  const invalid = responseMinutes === null || resolutionMinutes === null;
  const create = () => {
    if (responseMinutes === null || resolutionMinutes === null) return;
    setBusy(true);
    void settingsAction(
      'create the SLA policy',
      async () => {
        await helpdeskApi.createSlaPolicy(orgId, {
          name: name.trim(),
          priority,
          response_minutes: responseMinutes,
          resolution_minutes: resolutionMinutes,
        });
        setName('');
      },
      () => {
        setBusy(false);
        onChanged();
      },
    );
  };
  return (
    <div className="flex flex-wrap items-end gap-2 rounded-md border p-2 text-sm">
      <input
        className={`${inputClass} flex-1`}
        placeholder="Policy name (e.g. 'Critical SLA')"
        value={name}
        onChange={(event) => {
          setName(event.target.value);
        }}
      />
      <SelectDropdown
        value={priority}
        onChange={setPriority}
        options={PRIORITY_OPTIONS}
        className="w-32"
      />
      <label className="flex flex-col">
        Response Time (min)
        <input
          className={`${inputClass} w-24`}
          inputMode="numeric"
          value={response}
          onChange={(event) => {
            setResponse(event.target.value);
          }}
        />
      </label>
      <label className="flex flex-col">
        Resolution Time (min)
        <input
          className={`${inputClass} w-24`}
          inputMode="numeric"
          value={resolution}
          onChange={(event) => {
            setResolution(event.target.value);
          }}
        />
      </label>
      <button
        type="button"
        className={buttonClass}
        disabled={busy || name.trim() === '' || invalid}
        onClick={create}
      >
        Create Policy
      </button>
      {invalid && (
        <p role="alert" className="w-full text-red-600">
          Times are whole minutes, at least 1.
        </p>
      )}
    </div>
  );
}

function CategoryKpi({ orgId, category, data, onChanged }: Props & { category: Category }) {
  const [busy, setBusy] = useState(false);
  const link = data.links.find((entry) => entry.category_id === category.id);
  const options = [
    { value: '', label: 'No SLA' },
    ...data.policies.map((policy: SlaPolicy) => ({
      value: policy.id,
      label: `${policy.name} (${policy.priority})`,
    })),
  ];
  const choose = (policyId: string) => {
    setBusy(true);
    void settingsAction(
      'link the SLA policy',
      () =>
        policyId === ''
          ? helpdeskApi.unlinkSLAFromCategory(orgId, category.id)
          : helpdeskApi.linkSLAToCategory(orgId, category.id, policyId),
      () => {
        setBusy(false);
        onChanged();
      },
    );
  };
  return (
    <li className="flex flex-wrap items-center gap-2 rounded-md border p-2 text-sm">
      <div className="flex flex-1 flex-col">
        <span className="font-medium">{category.name}</span>
        {link && (
          <span className="text-xs text-muted-foreground">
            {`SLA: ${link.sla_policy_name} · Response ${String(link.response_minutes)}min · Resolution ${String(link.resolution_minutes)}min`}
          </span>
        )}
      </div>
      <div className={busy ? 'pointer-events-none opacity-50' : ''}>
        <SelectDropdown
          value={link?.sla_policy_id ?? ''}
          onChange={choose}
          options={options}
          className="w-56"
        />
      </div>
    </li>
  );
}

export function SlaSettings(props: Props) {
  const { data } = props;
  return (
    <section className="flex flex-col gap-3">
      <p className="text-sm text-muted-foreground">
        Define response and resolution time targets per priority and category
      </p>
      <h3 className="font-semibold">Add SLA Policy</h3>
      <NewPolicy orgId={props.orgId} onChanged={props.onChanged} />
      {data.policies.length === 0 ? (
        <p className="text-sm text-muted-foreground">No SLA policies defined</p>
      ) : (
        <ul className="flex flex-col gap-2">
          {data.policies.map((policy) => (
            <li
              key={policy.id}
              className="flex flex-wrap items-center gap-2 rounded-md border p-2 text-sm"
            >
              <span className="font-medium">{policy.name}</span>
              <PriorityBadge priority={policy.priority} />
              {policy.is_default && (
                <span className="rounded bg-muted px-1.5 text-xs">Default</span>
              )}
              <span className="text-muted-foreground">
                {`Response: ${String(policy.response_minutes)}min · Resolution: ${String(policy.resolution_minutes)}min (${String(Math.round(policy.resolution_minutes / 60))}h)`}
              </span>
            </li>
          ))}
        </ul>
      )}
      {data.categories.length > 0 && data.policies.length > 0 && (
        <section className="flex flex-col gap-2">
          <h3 className="font-semibold">Category KPIs</h3>
          <p className="text-sm text-muted-foreground">
            Assign SLA policies to categories for automatic KPI tracking
          </p>
          <ul className="flex flex-col gap-2">
            {data.categories.map((category) => (
              <CategoryKpi key={category.id} {...props} category={category} />
            ))}
          </ul>
        </section>
      )}
    </section>
  );
}
