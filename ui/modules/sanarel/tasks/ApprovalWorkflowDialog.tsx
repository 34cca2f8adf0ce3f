import { ArrowDown, ArrowUp, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { api } from '../../../core/api/client';
import { FormActions } from '../../../core/components/FormActions';
import { Switch } from '../../../core/components/Switch';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { secondaryButton, smallButton } from '../../shared/formStyles';
import { getApprovalConfig, saveApprovalConfig } from './api';
import { RolePicker } from './RolePicker';
import { numberedSteps, type DraftStep } from './workflow';
import type { TaskCategory } from './types';

/** "Approval Workflow — name": the category's steps, each an organisation role, in order. */
export function ApprovalWorkflowDialog(props: {
  orgId: string;
  category: TaskCategory;
  onClose: () => void;
}) {
  const { orgId, category } = props;
  const [enabled, setEnabled] = useState(false);
  const [steps, setSteps] = useState<DraftStep[]>([]);
  const [roles, setRoles] = useState<string[]>([]);
  const [loaded, setLoaded] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    void Promise.all([
      getApprovalConfig(orgId, category.id).catch(() => ({ is_enabled: false, steps: [] })),
      api.listRoles(orgId).catch(() => []),
    ]).then(([config, list]) => {
      if (!current) return;
      setEnabled(config.is_enabled);
      setSteps(
        config.steps.map((step) => ({ role_name: step.role_name, is_required: step.is_required })),
      );
      setRoles(list.map((role) => role.name));
      setLoaded(true);
    });
    return () => {
      current = false;
    };
  }, [orgId, category.id]);

  const move = (index: number, by: number) => {
    const next = [...steps];
    const [step] = next.splice(index, 1);
    if (step === undefined) return;
    next.splice(index + by, 0, step);
    setSteps(next);
  };
  const save = async () => {
    if (steps.some((step) => step.role_name === '')) {
      setError('Choose a role for every step.');
      return;
    }
    setBusy(true);
    setError(null);
    try {
      await saveApprovalConfig(orgId, category.id, {
        is_enabled: enabled,
        steps: numberedSteps(steps),
      });
      props.onClose();
    } catch {
      setError('Failed to save');
      setBusy(false);
    }
  };

  return (
    <DialogFrame title={`Approval Workflow — ${category.name}`} onClose={props.onClose}>
      {!loaded ? (
        <p className="text-sm text-muted-foreground">Loading...</p>
      ) : (
        <>
          <div className="flex items-center gap-2 text-sm">
            <Switch
              id={`approval-enabled-${category.id}`}
              checked={enabled}
              label="Enable approval workflow for this category"
              onChange={setEnabled}
            />
            <span aria-hidden>Enable approval workflow for this category</span>
          </div>
          <h3 className="text-sm font-semibold">Approval Steps</h3>
          <ol className="flex flex-col gap-2">
            {steps.map((step, index) => (
              <li key={index} className="flex items-center gap-2 text-sm">
                <span className="w-6 text-muted-foreground">{`#${String(index + 1)}`}</span>
                <div className="flex-1">
                  <RolePicker
                    label={`Role of step ${String(index + 1)}`}
                    roles={roles}
                    value={step.role_name}
                    onChange={(role_name) => {
                      setSteps(
                        steps.map((other, at) => (at === index ? { ...other, role_name } : other)),
                      );
                    }}
                  />
                </div>
                <button
                  type="button"
                  className={smallButton}
                  aria-label="Move up"
                  disabled={index === 0}
                  onClick={() => {
                    move(index, -1);
                  }}
                >
                  <ArrowUp className="h-3 w-3" aria-hidden />
                </button>
                <button
                  type="button"
                  className={smallButton}
                  aria-label="Move down"
                  disabled={index === steps.length - 1}
                  onClick={() => {
                    move(index, 1);
                  }}
                >
                  <ArrowDown className="h-3 w-3" aria-hidden />
                </button>
                <button
                  type="button"
                  className={`${smallButton} text-red-600`}
                  aria-label="Remove step"
                  onClick={() => {
                    setSteps(steps.filter((_, at) => at !== index));
                  }}
                >
                  <Trash2 className="h-3 w-3" aria-hidden />
                </button>
              </li>
            ))}
          </ol>
          <button
            type="button"
            className={`${secondaryButton} self-start`}
            onClick={() => {
              setSteps([...steps, { role_name: '', is_required: true }]);
            }}
          >
            + Add Step
          </button>
        </>
      )}
      <FormActions
        error={error}
        onCancel={props.onClose}
        confirmLabel="Save"
        confirmDisabled={busy || !loaded}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
