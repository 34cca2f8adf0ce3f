import { Plus } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FormActions } from '../../core/components/FormActions';
import { TabBar } from '../../core/components/TabBar';
import { Chip } from '../shared/Chip';
import { RowActions, SmallButton } from '../shared/RowActions';
import { SelectDropdown } from '../shared/SelectDropdown';
import { TextArea } from '../shared/formControls';
import { DataTable, Field } from '../shared/formParts';
import { cellClass, failureText, primaryButton, secondaryButton } from '../shared/formStyles';
import { hrApi } from './api';
import { EmployeeCell } from './EmployeeCell';
import { optionLabel, refreshRegister, type Hr } from './hrStore';
import { LeaveRequestDialog } from './LeaveRequestDialog';
import { LeaveTypesTab } from './LeaveTypesTab';
import { LEAVE_STATUSES, type LeaveRequest, type LeaveType } from './types';

interface Props {
  orgId: string;
  userId: string | null;
  hr: Hr;
}

const STATUS_OPTIONS = [
  { value: '', label: 'All Statuses' },
  ...LEAVE_STATUSES.map((value) => ({ value, label: optionLabel(value) })),
];

const STATUS_LOOK: Record<string, string> = {
  pending: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-950 dark:text-yellow-200',
  approved: 'bg-green-100 text-green-800 dark:bg-green-950 dark:text-green-200',
  rejected: 'bg-red-100 text-red-800 dark:bg-red-950 dark:text-red-200',
  cancelled: 'bg-muted text-muted-foreground',
};

/** Leave requests with their decisions, and the leave types. */
export function LeaveTab({ orgId, userId, hr }: Props) {
  const [section, setSection] = useState<'requests' | 'types'>('requests');
  const [status, setStatus] = useState('pending');
  const [requests, setRequests] = useState<LeaveRequest[]>([]);
  const [types, setTypes] = useState<LeaveType[]>([]);
  const [dialog, setDialog] = useState<'self' | 'others' | null>(null);
  const [rejecting, setRejecting] = useState<LeaveRequest | null>(null);

  const reloadRequests = useCallback(() => {
    hrApi
      .listLeaveRequests(orgId, status)
      .then(setRequests)
      .catch((error: unknown) => {
        console.error('[HR] Failed to load leave requests:', error);
        setRequests([]);
      });
  }, [orgId, status]);
  const reloadTypes = useCallback(() => {
    hrApi
      .listLeaveTypes(orgId)
      .then(setTypes)
      .catch((error: unknown) => {
        console.error('[HR] Failed to load leave types:', error);
        setTypes([]);
      });
  }, [orgId]);
  useEffect(reloadRequests, [reloadRequests]);
  useEffect(reloadTypes, [reloadTypes]);

  const act = (work: Promise<unknown>, fallback: string) => {
    work
      .then(() => {
        reloadRequests();
        void refreshRegister(orgId);
      })
      .catch((error: unknown) => {
        window.alert(failureText(error, fallback));
      });
  };
  const approver = hr.can('hr.leave.approve');

  return (
    <div className="flex flex-col gap-3">
      <TabBar
        variant="pill"
        label="Leave sections"
        tabs={[
          { key: 'requests' as const, label: 'Requests' },
          { key: 'types' as const, label: `Leave Types (${String(types.length)})` },
        ]}
        active={section}
        onSelect={setSection}
      />
      {section === 'types' ? (
        <LeaveTypesTab
          orgId={orgId}
          types={types}
          canWrite={hr.can('hr.leave.write')}
          onChanged={reloadTypes}
        />
      ) : (
        <>
          <div className="flex flex-wrap items-center gap-2">
            <SelectDropdown
              value={status}
              onChange={setStatus}
              options={STATUS_OPTIONS}
              aria-label="Status filter"
              className="w-44"
            />
            <span className="flex-1" />
            {hr.can('hr.leave.apply') && (
              <button
                type="button"
                className={primaryButton}
                onClick={() => {
                  setDialog('self');
                }}
              >
                <Plus className="h-4 w-4" aria-hidden />
                Apply for Leave
              </button>
            )}
            {hr.can('hr.leave.write') && (
              <button
                type="button"
                className={secondaryButton}
                onClick={() => {
                  setDialog('others');
                }}
              >
                New Request (for others)
              </button>
            )}
          </div>
          {requests.length === 0 ? (
            <p className="p-6 text-center text-sm text-muted-foreground">No leave requests found</p>
          ) : (
            <DataTable
              headings={[
                'Employee',
                'Leave Type',
                'Period',
                'Days',
                'Status',
                'Reason',
                ...(approver ? ['Actions'] : []),
              ]}
            >
              {requests.map((leave) => (
                <tr key={leave.id} className="border-t">
                  <EmployeeCell person={leave} />
                  <td className={cellClass}>{leave.leave_type_name}</td>
                  <td className={cellClass}>{`${leave.start_date} — ${leave.end_date}`}</td>
                  <td className={cellClass}>{leave.days_requested}</td>
                  <td className={cellClass}>
                    <Chip look={STATUS_LOOK[leave.status]}>{optionLabel(leave.status)}</Chip>
                    {leave.rejection_reason !== null && (
                      <div className="text-xs text-muted-foreground">{leave.rejection_reason}</div>
                    )}
                  </td>
                  <td className={cellClass}>{leave.reason ?? '—'}</td>
                  {approver && (
                    <RowActions>
                      {leave.status === 'pending' && (
                        <>
                          <SmallButton
                            tone="approve"
                            onClick={() => {
                              act(hrApi.approveLeave(orgId, leave.id), 'Failed to approve');
                            }}
                          >
                            Approve
                          </SmallButton>
                          <SmallButton
                            tone="danger"
                            onClick={() => {
                              setRejecting(leave);
                            }}
                          >
                            Reject
                          </SmallButton>
                        </>
                      )}
                      {leave.status === 'approved' && (
                        <SmallButton
                          onClick={() => {
                            act(hrApi.recallLeave(orgId, leave.id), 'Failed to recall');
                          }}
                        >
                          Recall
                        </SmallButton>
                      )}
                    </RowActions>
                  )}
                </tr>
              ))}
            </DataTable>
          )}
        </>
      )}
      {dialog !== null && (
        <LeaveRequestDialog
          orgId={orgId}
          userId={userId}
          hr={hr}
          mode={dialog}
          leaveTypes={types}
          onClose={() => {
            setDialog(null);
          }}
          onSubmitted={() => {
            setDialog(null);
            reloadRequests();
          }}
        />
      )}
      {rejecting !== null && (
        <RejectDialog
          onClose={() => {
            setRejecting(null);
          }}
          onReject={async (reason) => {
            await hrApi.rejectLeave(orgId, rejecting.id, reason);
            setRejecting(null);
            reloadRequests();
          }}
        />
      )}
    </div>
  );
}

function RejectDialog({
  onClose,
  onReject,
}: {
  onClose: () => void;
  onReject: (reason: string) => Promise<void>;
}) {
  const [reason, setReason] = useState('');
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  return (
    <DialogFrame title="Reject Leave" onClose={onClose}>
      <Field label="Rejection Reason">
        <TextArea value={reason} onChange={setReason} />
      </Field>
      <FormActions
        error={failure}
        onCancel={onClose}
        confirmLabel="Reject"
        confirmDisabled={busy}
        onConfirm={() => {
          setBusy(true);
          onReject(reason.trim())
            .catch((error: unknown) => {
              setFailure(failureText(error, 'Failed to reject'));
            })
            .finally(() => {
              setBusy(false);
            });
        }}
      />
    </DialogFrame>
  );
}
