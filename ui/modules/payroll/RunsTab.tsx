import { Fragment, useCallback, useState } from 'react';
import { DatePicker } from '../../core/components/DatePicker';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { Chip } from '../shared/Chip';
import { RowActions, SmallButton } from '../shared/RowActions';
import { DataTable, FieldGroup } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { frequencyLabel, money } from './amounts';
import { payrollApi } from './api';
import { FrequencyField, NotesField } from './formFields';
import { AddButton } from '../shared/AddButton';
import { ListState } from '../shared/ListState';
import { PayslipTable } from './PayslipTable';
import { RUN_STATUS_LOOK, canApprove, canCancel, period } from './runRules';
import type { PayrollRun, Payslip } from './types';
import { useLoadedList } from '../shared/useLoadedList';
import { useSubmit } from './useSubmit';

interface Props {
  orgId: string;
  can: (permission: string) => boolean;
}

/** The runs with approval and cancellation, and each run's payslips inline. */
export function RunsTab({ orgId, can }: Props) {
  const [shown, setShown] = useState<string | null>(null);
  const [slips, setSlips] = useState<Payslip[] | null>(null);
  const [creating, setCreating] = useState(false);

  const load = useCallback(() => payrollApi.listRuns(orgId), [orgId]);
  const { list: runs, reload } = useLoadedList(load, 'Payroll', 'runs');

  const toggle = (run: PayrollRun) => {
    if (shown === run.id) {
      setShown(null);
      return;
    }
    setShown(run.id);
    setSlips(null);
    payrollApi
      .listPayslips(orgId, run.id)
      .then(setSlips)
      .catch((error: unknown) => {
        console.error('[Payroll] Failed to load payslips:', error);
        setSlips([]);
      });
  };
  const act = (work: Promise<unknown>) => {
    work.then(reload).catch((error: unknown) => {
      console.error('[Payroll] Run action failed:', error);
    });
  };

  return (
    <div className="flex flex-col gap-3">
      <div className="flex items-center justify-between">
        <h2 className="text-lg font-semibold">Payroll Runs</h2>
        {can('payroll.runs.write') && (
          <AddButton
            label="Run Payroll"
            onClick={() => {
              setCreating(true);
            }}
          />
        )}
      </div>
      <ListState
        items={runs}
        loading="Loading payroll runs..."
        empty={'No payroll runs yet. Click "Run Payroll" to get started.'}
      >
        {(listed) => (
          <DataTable
            headings={['Period', 'Frequency', 'Employees', 'Gross', 'Net', 'Status', 'Actions']}
          >
            {listed.map((run) => (
              <Fragment key={run.id}>
                <tr className="border-t" data-testid="run-row">
                  <td className={cellClass}>{period(run)}</td>
                  <td className={cellClass}>{frequencyLabel(run.frequency)}</td>
                  <td className={cellClass}>{run.employee_count}</td>
                  <td className={cellClass}>{money(run.total_gross)}</td>
                  <td className={cellClass} data-testid="run-net">
                    {money(run.total_net)}
                  </td>
                  <td className={cellClass}>
                    <Chip look={RUN_STATUS_LOOK[run.status]}>{run.status}</Chip>
                  </td>
                  <RowActions>
                    <SmallButton
                      onClick={() => {
                        toggle(run);
                      }}
                    >
                      {shown === run.id ? 'Hide' : 'Payslips'}
                    </SmallButton>
                    {canApprove(run) && can('payroll.runs.approve') && (
                      <SmallButton
                        tone="approve"
                        onClick={() => {
                          act(payrollApi.approveRun(orgId, run.id));
                        }}
                      >
                        Approve
                      </SmallButton>
                    )}
                    {canCancel(run) && (
                      <SmallButton
                        tone="danger"
                        onClick={() => {
                          act(payrollApi.cancelRun(orgId, run.id));
                        }}
                      >
                        Cancel
                      </SmallButton>
                    )}
                  </RowActions>
                </tr>
                {shown === run.id && (
                  <tr>
                    <td colSpan={7} className="bg-muted/20 p-3">
                      <p className="mb-2 text-sm font-medium">{`Payslips — ${run.period_start} to ${run.period_end}`}</p>
                      {slips === null ? (
                        <p className="text-sm text-muted-foreground">Loading payslips...</p>
                      ) : slips.length === 0 ? (
                        <p className="text-sm text-muted-foreground">No payslips generated yet</p>
                      ) : (
                        <PayslipTable payslips={slips} />
                      )}
                    </td>
                  </tr>
                )}
              </Fragment>
            ))}
          </DataTable>
        )}
      </ListState>
      {creating && (
        <RunForm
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
    </div>
  );
}

function RunForm({
  orgId,
  onClose,
  onCreated,
}: {
  orgId: string;
  onClose: () => void;
  onCreated: () => void;
}) {
  const [frequency, setFrequency] = useState('monthly');
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  const [notes, setNotes] = useState('');
  const { busy, failure, setFailure, submit } = useSubmit(
    'Failed to create payroll run',
    onCreated,
  );

  const save = async () => {
    if (end < start) {
      setFailure('The period cannot end before it starts.');
      return;
    }
    await submit(() =>
      payrollApi.createRun(orgId, {
        period_start: start,
        period_end: end,
        frequency,
        ...(notes.trim() === '' ? {} : { notes: notes.trim() }),
      }),
    );
  };

  return (
    <DialogFrame title="New Payroll Run" onClose={onClose}>
      <FrequencyField value={frequency} onChange={setFrequency} />
      <div className="grid grid-cols-2 gap-2">
        <FieldGroup label="Period Start *">
          <DatePicker value={start} onChange={setStart} label="Period Start" />
        </FieldGroup>
        <FieldGroup label="Period End *">
          <DatePicker
            value={end}
            onChange={setEnd}
            minDate={start || undefined}
            label="Period End"
          />
        </FieldGroup>
      </div>
      <NotesField value={notes} onChange={setNotes} />
      <FormActions
        error={failure}
        onCancel={onClose}
        confirmLabel="Run Payroll"
        confirmDisabled={busy || start === '' || end === ''}
        onConfirm={() => void save()}
      />
    </DialogFrame>
  );
}
