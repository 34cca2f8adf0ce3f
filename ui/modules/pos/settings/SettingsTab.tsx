import { useEffect, useState } from 'react';
import { Switch } from '../../../core/components/Switch';
import { ApiError } from '../../shared/moduleClient';
import { posApi } from '../api';
import { TextField } from '../TextField';
import type { PosScreenProps } from '../screen';
import type { PosConfig } from '../types';
import { StaffPermissions } from './StaffPermissions';
import { FLAGS, allFlags, formOf, isChanged, readPercent, type Form } from './settingsForm';
import { Field } from '../../shared/formParts';
import { failureText } from '../../shared/formStyles';

/** The till's settings and, below them, who may use the point of sale. */
export function SettingsTab({ orgId, userId }: PosScreenProps) {
  const [loaded, setLoaded] = useState<Form | null>(null);
  const [missing, setMissing] = useState(false);
  const [form, setForm] = useState<Form | null>(null);
  const [busy, setBusy] = useState(false);
  const [message, setMessage] = useState<{ ok: boolean; text: string } | null>(null);

  useEffect(() => {
    posApi
      .getConfig(orgId)
      .then((config) => {
        setLoaded(formOf(config));
        setForm(formOf(config));
      })
      .catch((error: unknown) => {
        if (error instanceof ApiError && error.status === 404) setMissing(true);
        else console.error('[POS] Failed to load settings:', error);
      });
  }, [orgId]);

  useEffect(() => {
    if (message?.ok !== true) return;
    const timer = window.setTimeout(() => {
      setMessage(null);
    }, 3000);
    return () => {
      window.clearTimeout(timer);
    };
  }, [message]);

  const save = (config: PosConfig, failure: string) => {
    setBusy(true);
    setMessage(null);
    return posApi
      .updateConfig(orgId, config)
      .then((saved) => {
        setMissing(false);
        setLoaded(formOf(saved));
        setForm(formOf(saved));
        setMessage({ ok: true, text: 'Settings saved' });
      })
      .catch((reason: unknown) => {
        setMessage({ ok: false, text: failureText(reason, failure) });
      })
      .finally(() => {
        setBusy(false);
      });
  };

  const submit = () => {
    if (form === null) return;
    const read = readPercent(form.percent);
    if ('error' in read) {
      setMessage({ ok: false, text: read.error });
      return;
    }
    void save(
      {
        mode: form.mode,
        currency: form.currency.trim() || 'TZS',
        tax_rate: read.rate,
        tax_inclusive: form.inclusive,
        features: form.features,
      },
      'Failed to save settings',
    );
  };

  return (
    <div className="flex min-h-0 flex-1 flex-col gap-6 overflow-auto">
      {missing ? (
        <section className="flex flex-col items-start gap-3 rounded-lg border p-4">
          <h2 className="font-semibold">POS not configured</h2>
          <button
            type="button"
            className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50"
            disabled={busy}
            onClick={() =>
              void save(
                {
                  mode: 'simple',
                  currency: 'TZS',
                  tax_rate: 0.18,
                  tax_inclusive: false,
                  features: allFlags(false),
                },
                'Failed to initialize POS',
              )
            }
          >
            {busy ? 'Initializing...' : 'Initialize POS'}
          </button>
          {message !== null && !message.ok && (
            <p role="alert" className="text-sm text-destructive">
              {message.text}
            </p>
          )}
        </section>
      ) : form === null || loaded === null ? (
        <p className="text-sm text-muted-foreground">Loading...</p>
      ) : (
        <section
          aria-label="POS Settings"
          className="flex max-w-2xl flex-col gap-4 rounded-lg border p-4"
        >
          <div className="grid gap-3 sm:grid-cols-3">
            <Field label="Mode" className="font-medium">
              <select
                className="rounded-md border bg-background px-3 py-2"
                value={form.mode}
                onChange={(event) => {
                  const mode = event.target.value === 'full' ? 'full' : 'simple';
                  setForm({ ...form, mode, features: allFlags(mode === 'full') });
                }}
              >
                <option value="simple">simple</option>
                <option value="full">full</option>
              </select>
            </Field>
            <TextField
              label="Currency"
              value={form.currency}
              placeholder="TZS"
              onChange={(value) => {
                setForm({ ...form, currency: value });
              }}
            />
            <TextField
              label="Tax Rate (%)"
              inputMode="decimal"
              placeholder="18"
              value={form.percent}
              onChange={(value) => {
                setForm({ ...form, percent: value });
              }}
            />
          </div>
          <label className="flex items-center justify-between text-sm font-medium">
            Prices include tax
            <Switch
              checked={form.inclusive}
              label="Prices include tax"
              onChange={(inclusive) => {
                setForm({ ...form, inclusive });
              }}
            />
          </label>
          <ul className="flex flex-col gap-2">
            {FLAGS.map((flag) => (
              <li
                key={flag.key}
                className="flex items-center justify-between gap-3 rounded-md border p-2"
              >
                <span>
                  <span className="block text-sm font-medium">{flag.label}</span>
                  <span className="block text-xs text-muted-foreground">{flag.description}</span>
                </span>
                <Switch
                  checked={form.features[flag.key]}
                  label={flag.label}
                  onChange={(on) => {
                    setForm({ ...form, features: { ...form.features, [flag.key]: on } });
                  }}
                />
              </li>
            ))}
          </ul>
          <div className="flex items-center gap-3">
            <button
              type="button"
              className="rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50"
              disabled={busy || !isChanged(form, loaded)}
              onClick={submit}
            >
              Save Settings
            </button>
            {message !== null && (
              <span
                role={message.ok ? 'status' : 'alert'}
                className={`text-sm ${message.ok ? 'text-green-600' : 'text-destructive'}`}
              >
                {message.text}
              </span>
            )}
          </div>
        </section>
      )}
      <StaffPermissions orgId={orgId} userId={userId} />
    </div>
  );
}
