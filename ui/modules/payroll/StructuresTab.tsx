import { ChevronDown, ChevronRight, Search, Trash2 } from 'lucide-react';
import { useCallback, useState } from 'react';
import { Chip } from '../shared/Chip';
import { failureText, smallButton } from '../shared/formStyles';
import { SmallButton } from '../shared/RowActions';
import { componentAmount, frequencyLabel, money } from './amounts';
import { payrollApi } from './api';
import { ComponentForm } from './ComponentForm';
import { AddButton } from '../shared/AddButton';
import { ListState } from '../shared/ListState';
import { StructureForm } from './StructureForm';
import type { SalaryComponent, SalaryStructure } from './types';
import { useLoadedList } from '../shared/useLoadedList';

interface Props {
  orgId: string;
  can: (permission: string) => boolean;
}

const COMPONENT_LOOK: Record<string, string> = {
  allowance: 'bg-blue-100 text-blue-800 dark:bg-blue-950 dark:text-blue-200',
  deduction: 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-200',
  bonus: 'bg-purple-100 text-purple-800 dark:bg-purple-950 dark:text-purple-200',
};

/** Each employee's structure: base salary, bank and components. */
export function StructuresTab({ orgId, can }: Props) {
  const [search, setSearch] = useState('');
  const [open, setOpen] = useState<string | null>(null);
  const [creating, setCreating] = useState(false);
  const [adding, setAdding] = useState<SalaryStructure | null>(null);
  const [failure, setFailure] = useState<string | null>(null);
  const canWrite = can('payroll.salary.write');

  const load = useCallback(() => payrollApi.listStructures(orgId), [orgId]);
  const { list: structures, reload } = useLoadedList(load, 'Payroll', 'structures');

  const removeComponent = (component: SalaryComponent) => {
    setFailure(null);
    payrollApi
      .deleteComponent(orgId, component.id)
      .then(reload)
      .catch((error: unknown) => {
        setFailure(failureText(error, 'Failed to delete the component'));
      });
  };

  const needle = search.trim().toLowerCase();
  const shown =
    structures?.filter((one) =>
      [one.employee_name ?? '', one.employee_id].some((text) =>
        text.toLowerCase().includes(needle),
      ),
    ) ?? null;

  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-2">
        <h2 className="text-lg font-semibold">Salary Structures</h2>
        <span className="flex-1" />
        {canWrite && (
          <AddButton
            label="Add Salary Structure"
            onClick={() => {
              setCreating(true);
            }}
          />
        )}
      </div>
      <label className="flex items-center gap-2 rounded-md border px-2 py-1.5">
        <Search className="h-4 w-4 text-muted-foreground" aria-hidden />
        <input
          className="flex-1 bg-transparent text-sm outline-none"
          placeholder="Search by employee name or ID..."
          aria-label="Search salary structures"
          value={search}
          onChange={(event) => {
            setSearch(event.target.value);
          }}
        />
      </label>
      {failure !== null && (
        <p role="alert" className="text-sm text-red-600">
          {failure}
        </p>
      )}
      <ListState
        items={shown}
        loading="Loading salary structures..."
        empty="No salary structures found"
      >
        {(listed) => (
          <ul className="flex flex-col gap-2">
            {listed.map((structure) => {
              const expanded = open === structure.id;
              return (
                <li key={structure.id} className="rounded-md border">
                  <button
                    type="button"
                    aria-expanded={expanded}
                    className="flex w-full items-center gap-3 p-3 text-left hover:bg-muted/40"
                    onClick={() => {
                      setOpen(expanded ? null : structure.id);
                    }}
                  >
                    {expanded ? (
                      <ChevronDown className="h-4 w-4" aria-hidden />
                    ) : (
                      <ChevronRight className="h-4 w-4" aria-hidden />
                    )}
                    <span className="flex flex-1 flex-col">
                      <span className="font-medium">
                        {structure.employee_name ?? structure.employee_id}
                      </span>
                      <span className="text-xs text-muted-foreground">{`ID: ${structure.employee_id} · ${frequencyLabel(structure.frequency)}`}</span>
                    </span>
                    <span className="flex flex-col items-end">
                      <span className="font-semibold">
                        {money(structure.base_salary, structure.currency)}
                      </span>
                      <span className="text-xs text-muted-foreground">Base salary</span>
                    </span>
                    <Chip
                      look={
                        structure.is_active === false
                          ? 'bg-muted text-muted-foreground'
                          : 'bg-green-100 text-green-800 dark:bg-green-950 dark:text-green-200'
                      }
                    >
                      {structure.is_active === false ? 'Inactive' : 'Active'}
                    </Chip>
                  </button>
                  {expanded && (
                    <div className="flex flex-col gap-2 border-t p-3 text-sm">
                      {structure.bank_name !== null && <p>{`Bank: ${structure.bank_name}`}</p>}
                      {structure.bank_account !== null && (
                        <p>{`Account: ${structure.bank_account}`}</p>
                      )}
                      <div className="flex items-center justify-between">
                        <h4 className="font-semibold">Salary Components</h4>
                        {canWrite && (
                          <button
                            type="button"
                            className={smallButton}
                            onClick={() => {
                              setAdding(structure);
                            }}
                          >
                            + Add Component
                          </button>
                        )}
                      </div>
                      {structure.components.length === 0 ? (
                        <p className="text-muted-foreground">No components added yet</p>
                      ) : (
                        <ul className="flex flex-col gap-1">
                          {structure.components.map((component) => (
                            <li key={component.id} className="flex items-center gap-2">
                              <Chip look={COMPONENT_LOOK[component.component_type]}>
                                {component.component_type}
                              </Chip>
                              <span className="flex-1">{component.name}</span>
                              <span>{componentAmount(component, structure.currency)}</span>
                              {canWrite && (
                                <SmallButton
                                  tone="danger"
                                  icon={Trash2}
                                  label={`Delete ${component.name}`}
                                  onClick={() => {
                                    removeComponent(component);
                                  }}
                                />
                              )}
                            </li>
                          ))}
                        </ul>
                      )}
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        )}
      </ListState>
      {creating && (
        <StructureForm
          orgId={orgId}
          onClose={() => {
            setCreating(false);
          }}
          onCreated={() => {
            setCreating(false);
            reload();
          }}
        />
      )}
      {adding !== null && (
        <ComponentForm
          orgId={orgId}
          structure={adding}
          onClose={() => {
            setAdding(null);
          }}
          onAdded={() => {
            setAdding(null);
            reload();
          }}
        />
      )}
    </div>
  );
}
