import { Check, X } from 'lucide-react';
import { useState } from 'react';
import { Chip } from '../../shared/Chip';
import { failureText, fieldClass, primaryButton, secondaryButton } from '../../shared/formStyles';
import { decideApproval } from './api';
import { currentStep, decisionLabel } from './rules';
import { APPROVAL_LOOKS, type Task } from './types';

interface Props {
  orgId: string;
  task: Task;
  label: (userId: string | null | undefined) => string;
  onDecided: () => void;
}

/** The task's approval steps in order, and the decision on the step that waits. */
export function ApprovalChain({ orgId, task, label, onDecided }: Props) {
  const steps = [...(task.approvals ?? [])].sort((a, b) => a.step_order - b.step_order);
  const waiting = currentStep(steps);
  const [comments, setComments] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const decide = async (status: 'APPROVED' | 'REJECTED') => {
    if (!waiting) return;
    setBusy(true);
    setError(null);
    try {
      await decideApproval(orgId, task.id, {
        status,
        step_id: waiting.id,
        ...(comments.trim() ? { comments: comments.trim() } : {}),
      });
      setComments('');
      onDecided();
    } catch (failure) {
      setError(failureText(failure, 'The decision could not be saved.'));
      onDecided();
    } finally {
      setBusy(false);
    }
  };

  return (
    <section id="approval-chain" className="flex flex-col gap-2">
      <h3 className="text-sm font-semibold">Approval Chain</h3>
      {steps.length === 0 ? (
        <p className="text-sm text-muted-foreground">No approval steps configured</p>
      ) : (
        <ol className="flex flex-col gap-2">
          {steps.map((step) => (
            <li key={step.id} className="rounded-md border p-2 text-sm">
              <div className="flex flex-wrap items-center gap-2">
                <span className="font-medium">{step.role_name}</span>
                <span className="text-muted-foreground">{`(Step ${String(step.step_order)})`}</span>
                <Chip look={APPROVAL_LOOKS[step.status]}>{step.status}</Chip>
                {step.approver_id && step.status !== 'PENDING' && (
                  <span className="text-muted-foreground">{` — approved by ${label(step.approver_id)}`}</span>
                )}
              </div>
              {step === waiting && task.assignee_id && (
                <p className="mt-1 text-xs text-muted-foreground">{`Assigned to: ${label(task.assignee_id)}`}</p>
              )}
              {step.comments && (
                <p className="mt-1 text-xs italic text-muted-foreground">{`"${step.comments}"`}</p>
              )}
            </li>
          ))}
        </ol>
      )}
      {waiting && (
        <div className="flex flex-col gap-2">
          <textarea
            className={fieldClass}
            rows={2}
            aria-label="Approval comments"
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
              onClick={() => void decide('APPROVED')}
            >
              <Check className="h-4 w-4" aria-hidden />
              {decisionLabel(steps)}
            </button>
            <button
              type="button"
              className={`${secondaryButton} text-red-600`}
              disabled={busy}
              onClick={() => void decide('REJECTED')}
            >
              <X className="h-4 w-4" aria-hidden />
              Reject
            </button>
          </div>
          {error && (
            <p role="alert" className="text-sm text-red-600">
              {error}
            </p>
          )}
        </div>
      )}
    </section>
  );
}
