import { useState } from 'react';
import { useStoreValue } from '../../core/store/createStore';
import { Chip } from '../shared/Chip';
import { primaryButton, smallButton } from '../shared/formStyles';
import { SENDER_STATUS } from './looks';
import { SenderIdForm } from './SenderIdForm';
import { refreshConfig, smsStore } from './smsStore';
import type { SenderIdRequest } from './types';

const requestDate = (value: string): string => {
  const moment = new Date(value);
  return Number.isNaN(moment.getTime())
    ? value
    : moment.toLocaleDateString(undefined, { year: 'numeric', month: 'short', day: 'numeric' });
};

/** Sender-ID requests: new ones, their review, and resubmitting a rejected one. */
export function SettingsTab({ orgId }: { orgId: string }) {
  const requests = useStoreValue(smsStore, (state) => state.senderRequests);
  // null: no form; 'new': a new request; a request: editing that rejected one.
  const [form, setForm] = useState<'new' | SenderIdRequest | null>(null);

  return (
    <section className="flex max-w-3xl flex-col gap-3" aria-label="Sender IDs">
      <h2 className="font-semibold">Sender IDs</h2>
      <p className="text-sm text-muted-foreground">
        {
          "Request a sender ID to display your brand name on recipients' phones. Each request is reviewed before activation."
        }
      </p>
      {form === null ? (
        <div>
          <button
            type="button"
            className={primaryButton}
            onClick={() => {
              setForm('new');
            }}
          >
            + Request Sender ID
          </button>
        </div>
      ) : (
        <SenderIdForm
          key={form === 'new' ? 'new' : form.id}
          orgId={orgId}
          editing={form === 'new' ? null : form}
          onCancel={() => {
            setForm(null);
          }}
          onDone={() => {
            setForm(null);
            void refreshConfig(orgId);
          }}
        />
      )}
      {requests.length === 0 ? (
        <p className="text-sm text-muted-foreground">
          No sender ID requests yet. Click “+ Request Sender ID” to get started.
        </p>
      ) : (
        <ul className="flex flex-col gap-2">
          {requests.map((request) => {
            const status = SENDER_STATUS[request.status];
            return (
              <li key={request.id} className="flex flex-col gap-1 rounded-md border p-3 text-sm">
                <div className="flex items-center justify-between gap-2">
                  <span className="font-mono font-semibold">{request.sender_name}</span>
                  <Chip look={status.look}>{status.label}</Chip>
                </div>
                <p className="text-muted-foreground">
                  {request.justification.length > 100
                    ? `${request.justification.slice(0, 100)}…`
                    : request.justification}
                </p>
                <p className="text-xs text-muted-foreground">{requestDate(request.created_at)}</p>
                {request.status === 'approved' && (request.telecoms?.length ?? 0) > 0 && (
                  <p className="text-xs">{`Telecoms: ${(request.telecoms ?? []).join(', ')}`}</p>
                )}
                {request.status === 'rejected' && (
                  <div className="flex flex-wrap items-center justify-between gap-2">
                    <p className="text-xs text-destructive">{`Admin note: ${request.review_note ?? ''}`}</p>
                    <button
                      type="button"
                      className={smallButton}
                      onClick={() => {
                        setForm(request);
                      }}
                    >
                      Edit & Resubmit
                    </button>
                  </div>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </section>
  );
}
