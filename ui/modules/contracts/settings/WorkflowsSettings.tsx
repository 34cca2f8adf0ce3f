import { Trash2 } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { api as windowApi } from '../../../core/api/client';
import type { Role } from '../../../core/api/types';
import { SelectDropdown } from '../../shared/SelectDropdown';
import { smallButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { contractsApi } from '../api';
import { GATE_SOURCES, gateTargets, withFromStatus } from '../rules';
import type { Category, Gate, WorkflowConfig } from '../types';
import { useLoadedList } from '../../shared/useLoadedList';
import { FormDialog } from '../FormDialog';

const NEW_GATE: Gate = {
  from_status: 'DRAFT',
  to_status: 'REVIEW',
  role_name: '',
  is_required: true,
  gate_order: 0,
};

/** The approval gates of each category's status transitions. */
export function WorkflowsSettings({ orgId }: { orgId: string }) {
  const loadCategories = useCallback(() => contractsApi.listCategories(orgId), [orgId]);
  const loadConfigs = useCallback(() => contractsApi.listWorkflows(orgId), [orgId]);
  const categories = useLoadedList(loadCategories, 'Contracts', 'categories');
  const configs = useLoadedList<WorkflowConfig>(loadConfigs, 'Contracts', 'workflows');
  const [editing, setEditing] = useState<Category | null>(null);
  const gatesOf = (id: string) =>
    configs.items.find((config) => config.category_id === id)?.gates ?? [];

  return (
    <section className="flex flex-col gap-3">
      <div>
        <h3 className="font-medium">Workflow Configuration</h3>
        <p className="text-sm text-muted-foreground">
          Configure approval gates for contract status transitions per category.
        </p>
      </div>
      {categories.loaded && categories.items.length === 0 && (
        <p className="text-sm text-muted-foreground">
          No categories yet. Create categories first in the Categories section.
        </p>
      )}
      <ul className="flex flex-col gap-2">
        {categories.items.map((category) => (
          <li
            key={category.id}
            className="flex items-center justify-between rounded-md border p-2 text-sm"
          >
            <span>
              <span className="font-medium">{category.name}</span>{' '}
              <span className="text-muted-foreground">
                {gatesOf(category.id).length} {gatesOf(category.id).length === 1 ? 'gate' : 'gates'}
              </span>
            </span>
            <SmallButton
              onClick={() => {
                setEditing(category);
              }}
            >
              Configure Workflow
            </SmallButton>
          </li>
        ))}
      </ul>
      {editing !== null && (
        <WorkflowEditor
          orgId={orgId}
          category={editing}
          initial={gatesOf(editing.id)}
          onClose={() => {
            setEditing(null);
          }}
          onSaved={() => {
            setEditing(null);
            configs.reload();
          }}
        />
      )}
    </section>
  );
}

function WorkflowEditor(props: {
  orgId: string;
  category: Category;
  initial: Gate[];
  onClose: () => void;
  onSaved: () => void;
}) {
  const [gates, setGates] = useState<Gate[]>(props.initial);
  const [roles, setRoles] = useState<Role[] | null>(null);
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    windowApi
      .listRoles(props.orgId)
      .then(setRoles)
      .catch((failure: unknown) => {
        console.error('[Contracts] Failed to load roles:', failure);
        setRoles([]);
      });
  }, [props.orgId]);

  const change = (index: number, gate: Gate) => {
    setGates(gates.map((one, at) => (at === index ? gate : one)));
  };
  const save = async () => {
    if (gates.some((gate) => gate.role_name === '')) {
      setError('Choose a role for every gate.');
      return;
    }
    try {
      await contractsApi.saveWorkflow(
        props.orgId,
        props.category.id,
        gates.map((gate, index) => ({ ...gate, gate_order: index + 1 })),
      );
      props.onSaved();
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message !== '' ? failure.message : 'Failed to save',
      );
    }
  };
  const roleOptions = (roles ?? []).map((role) => ({ value: role.name, label: role.name }));

  return (
    <FormDialog
      title={`Workflow — ${props.category.name}`}
      width="max-w-3xl"
      onClose={props.onClose}
      error={error}
      confirmLabel="Save Workflow"
      confirmDisabled={false}
      onConfirm={() => void save()}
    >
      <div className="flex items-center justify-between">
        <h4 className="font-medium">Approval Gates</h4>
        <SmallButton
          onClick={() => {
            setGates([...gates, NEW_GATE]);
          }}
        >
          Add Gate
        </SmallButton>
      </div>
      {gates.length === 0 && (
        <p className="text-muted-foreground">
          No gates configured. Transitions will proceed without approval.
        </p>
      )}
      {roles !== null && roles.length === 0 && (
        <p className="text-muted-foreground">No roles found</p>
      )}
      {gates.map((gate, index) => (
        <div key={index} className="flex flex-wrap items-center gap-2 rounded-md border p-2">
          <span className="text-xs text-muted-foreground">Step {index + 1}</span>
          <SelectDropdown
            className="w-32"
            value={gate.from_status}
            onChange={(from) => {
              change(index, withFromStatus(gate, from));
            }}
            options={GATE_SOURCES.map((status) => ({ value: status, label: status }))}
          />
          <span aria-hidden>→</span>
          <SelectDropdown
            className="w-32"
            value={gate.to_status}
            onChange={(to) => {
              change(index, { ...gate, to_status: to });
            }}
            options={gateTargets(gate.from_status).map((status) => ({
              value: status,
              label: status,
            }))}
          />
          <SelectDropdown
            className="w-48"
            value={gate.role_name}
            placeholder="Select a role..."
            onChange={(role) => {
              change(index, { ...gate, role_name: role });
            }}
            options={roleOptions}
          />
          <label className="flex items-center gap-1">
            <input
              type="checkbox"
              checked={gate.is_required}
              onChange={(event) => {
                change(index, { ...gate, is_required: event.target.checked });
              }}
            />
            Required
          </label>
          <button
            type="button"
            className={smallButton}
            aria-label={`Remove gate ${String(index + 1)}`}
            onClick={() => {
              setGates(gates.filter((_, at) => at !== index));
            }}
          >
            <Trash2 className="h-3 w-3" aria-hidden />
          </button>
        </div>
      ))}
    </FormDialog>
  );
}
