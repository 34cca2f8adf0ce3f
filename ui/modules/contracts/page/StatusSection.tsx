import { useState } from 'react';
import { fieldClass, primaryButton, secondaryButton, smallButton } from '../../shared/formStyles';
import { contractsApi } from '../api';
import { gateName, gatePrompt, transitionsFrom } from '../rules';
import { StatusBadge } from '../StatusBadge';
import type { Approval, Contract } from '../types';
import { Section } from './Section';
import { ErrorLine } from '../../shared/ErrorLine';

interface Props {
  orgId: string;
  contract: Contract;
  approvals: Approval[];
  roleNames: string[];
  canWrite: boolean;
  onChanged: () => void;
}

const failure = (error: unknown, fallback: string) =>
  error instanceof Error && error.message !== '' ? error.message : fallback;

/** The status, the moves offered from it, and the approval chain with what the member may decide. */
export function StatusSection({
  orgId,
  contract,
  approvals,
  roleNames,
  canWrite,
  onChanged,
}: Props) {
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [comments, setComments] = useState('');
  const [asked, setAsked] = useState<Approval[] | null>(null);
  const shown = asked ?? approvals;
  const prompt = gatePrompt(shown, roleNames);

  const move = async (to: string) => {
    setBusy(true);
    setError(null);
    try {
      const answer = await contractsApi.transition(orgId, contract.id, to);
      setAsked(answer.status === 'approval_required' ? (answer.approvals ?? []) : null);
      onChanged();
    } catch (reason) {
      setError(failure(reason, 'Transition failed'));
    } finally {
      setBusy(false);
    }
  };
  const decide = async (approval: Approval, status: 'APPROVED' | 'REJECTED') => {
    setBusy(true);
    try {
      await contractsApi.decideApproval(orgId, contract.id, approval.id, status, comments);
      setComments('');
      setAsked(null);
      onChanged();
    } catch (reason) {
      console.error('[Contracts] The approval was not recorded:', reason);
      setError(failure(reason, 'The approval was not recorded'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Section title="Status & Workflow">
      <div className="flex flex-wrap items-center gap-2">
        <StatusBadge status={contract.status} />
        {canWrite &&
          transitionsFrom(contract.status).map((entry) => (
            <button
              key={entry.to}
              type="button"
              className={
                entry.to === 'CANCELLED' || entry.to === 'TERMINATED'
                  ? secondaryButton
                  : primaryButton
              }
              disabled={busy}
              onClick={() => {
                void move(entry.to);
              }}
            >
              {entry.label}
            </button>
          ))}
      </div>
      <ErrorLine error={error} />
      {shown.length > 0 && (
        <div className="flex flex-col gap-1 text-sm">
          <h4 className="font-medium">Approval Chain</h4>
          <ol className="flex flex-col gap-1">
            {shown.map((approval) => (
              <li key={approval.id} className="rounded bg-muted/40 px-2 py-1">
                {gateName(approval)} · {approval.status} ({approval.from_status} →{' '}
                {approval.to_status})
                {approval.approver_id !== null &&
                  ` — decided by ${approval.approver_id.slice(0, 8)}...`}
                {approval.comments !== null && approval.comments !== '' && (
                  <span className="italic"> “{approval.comments}”</span>
                )}
              </li>
            ))}
          </ol>
          {prompt?.kind === 'act' && (
            <div
              role="group"
              aria-label="Your decision"
              className="flex flex-col gap-2 rounded-md border p-2"
            >
              <p>You can act on this approval as {prompt.role}</p>
              <textarea
                className={fieldClass}
                rows={2}
                placeholder="Approval comments (optional)..."
                value={comments}
                onChange={(event) => {
                  setComments(event.target.value);
                }}
              />
              <div className="flex gap-2">
                <button
                  type="button"
                  className={primaryButton}
                  disabled={busy}
                  onClick={() => {
                    void decide(prompt.approval, 'APPROVED');
                  }}
                >
                  {prompt.buttonLabel}
                </button>
                <button
                  type="button"
                  className={smallButton}
                  disabled={busy}
                  onClick={() => {
                    void decide(prompt.approval, 'REJECTED');
                  }}
                >
                  Reject
                </button>
              </div>
            </div>
          )}
          {prompt?.kind === 'await' && (
            <p className="text-muted-foreground">Awaiting approval from: {prompt.role}</p>
          )}
        </div>
      )}
    </Section>
  );
}
