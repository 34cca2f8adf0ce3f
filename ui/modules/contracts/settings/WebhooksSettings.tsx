import { useCallback, useState } from 'react';
import { Field, TextInput } from '../../shared/formParts';
import { primaryButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { WEBHOOK_EVENTS, settingsApi, webhookProblem, type Webhook } from './settingsApi';
import { useLoadedList } from '../../shared/useLoadedList';
import { FormDialog } from '../FormDialog';
import { useDraft } from './useDraft';
import { runConfirmed } from '../confirmed';

interface Draft {
  id: string | null;
  url: string;
  secret: string;
  hasSecret: boolean;
  events: string[];
  is_active: boolean;
}

const EMPTY: Draft = {
  id: null,
  url: '',
  secret: '',
  hasSecret: false,
  events: [],
  is_active: true,
};

/** Addresses that are told about contract events, with a signing secret. */
export function WebhooksSettings({ orgId }: { orgId: string }) {
  const load = useCallback(() => settingsApi.listWebhooks(orgId), [orgId]);
  const hooks = useLoadedList<Webhook>(load, 'Contracts', 'webhooks');
  const { draft, setDraft, error, setError, open, close, send } = useDraft<Draft>(hooks.reload);
  const [tested, setTested] = useState<Record<string, boolean>>({});

  const save = async () => {
    if (draft === null) return;
    const problem = webhookProblem(draft);
    if (problem !== null) {
      setError(problem);
      return;
    }
    const body = {
      url: draft.url.trim(),
      ...(draft.secret.trim() === '' ? {} : { secret: draft.secret.trim() }),
      events: draft.events,
      is_active: draft.is_active,
    };
    await send((id) =>
      id === null
        ? settingsApi.createWebhook(orgId, body)
        : settingsApi.updateWebhook(orgId, id, body),
    );
  };
  const test = async (hook: Webhook) => {
    const ok = await settingsApi.testWebhook(orgId, hook.id).catch(() => false);
    setTested({ ...tested, [hook.id]: ok });
  };
  const remove = (hook: Webhook) =>
    runConfirmed(
      `Delete the webhook for ${hook.url}?`,
      async () => {
        await settingsApi.deleteWebhook(orgId, hook.id);
        hooks.reload();
      },
      'The webhook was not deleted',
    );
  const toggle = (event: string) => {
    if (draft === null) return;
    const events = draft.events.includes(event)
      ? draft.events.filter((one) => one !== event)
      : [...draft.events, event];
    setDraft({ ...draft, events });
  };

  return (
    <section className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <p className="text-sm text-muted-foreground">
          Configure webhooks to receive notifications when contract events occur.
        </p>
        <button
          type="button"
          className={primaryButton}
          onClick={() => {
            open(EMPTY);
          }}
        >
          Add Webhook
        </button>
      </div>
      <ul className="flex flex-col gap-2">
        {hooks.items.map((hook) => (
          <li
            key={hook.id}
            className="flex flex-wrap items-center justify-between gap-2 rounded-md border p-2 text-sm"
          >
            <span>
              <span className="font-medium">{hook.url}</span>
              <span className="ml-2 text-xs text-muted-foreground">
                {hook.events.join(', ')} · {hook.is_active ? 'Active' : 'Inactive'}
              </span>
            </span>
            <span className="flex items-center gap-1">
              {tested[hook.id] !== undefined && (
                <span
                  className={
                    tested[hook.id] === true
                      ? 'text-green-700 dark:text-green-400'
                      : 'text-destructive'
                  }
                >
                  {tested[hook.id] === true ? 'Success' : 'Failed'}
                </span>
              )}
              <SmallButton onClick={() => void test(hook)}>Test</SmallButton>
              <SmallButton
                onClick={() => {
                  open({
                    id: hook.id,
                    url: hook.url,
                    secret: '',
                    hasSecret: hook.has_secret === true,
                    events: hook.events,
                    is_active: hook.is_active,
                  });
                }}
              >
                Edit
              </SmallButton>
              <SmallButton onClick={() => void remove(hook)}>Delete</SmallButton>
            </span>
          </li>
        ))}
      </ul>
      {draft !== null && (
        <FormDialog
          title={draft.id === null ? 'Add Webhook' : 'Edit Webhook'}
          width="max-w-lg"
          onClose={close}
          error={error}
          confirmLabel="Save"
          confirmDisabled={draft.url.trim() === '' || draft.events.length === 0}
          onConfirm={() => void save()}
        >
          <Field label="URL *">
            <TextInput
              value={draft.url}
              onChange={(url) => {
                setDraft({ ...draft, url });
              }}
              placeholder="https://"
            />
          </Field>
          <Field label="Secret (optional)">
            <TextInput
              type="password"
              autoComplete="off"
              value={draft.secret}
              placeholder={draft.hasSecret ? 'Set — leave empty to keep it' : ''}
              onChange={(secret) => {
                setDraft({ ...draft, secret });
              }}
            />
          </Field>
          <fieldset className="flex flex-col gap-1">
            <legend>Events *</legend>
            {WEBHOOK_EVENTS.map((event) => (
              <label key={event} className="flex items-center gap-2">
                <input
                  type="checkbox"
                  checked={draft.events.includes(event)}
                  onChange={() => {
                    toggle(event);
                  }}
                />
                {event}
              </label>
            ))}
          </fieldset>
          <label className="flex items-center gap-2">
            <input
              type="checkbox"
              checked={draft.is_active}
              onChange={(event) => {
                setDraft({ ...draft, is_active: event.target.checked });
              }}
            />
            Active
          </label>
        </FormDialog>
      )}
    </section>
  );
}
