import { ChevronDown, ChevronRight } from 'lucide-react';
import { Fragment, useState } from 'react';
import { Chip } from '../../shared/Chip';
import { cellClass } from '../../shared/formStyles';
import { formatLocalDate } from '../../shared/format';
import { RowActions, SmallButton } from '../../shared/RowActions';
import { useModuleContext } from '../../shared/moduleContext';
import { listFaults } from '../api';
import { FAULT_LOOK, counted, statusWords } from '../labels';
import { AddButton } from '../../shared/AddButton';
import { FilterBar, FilterSelect, ListTable, SearchBox } from '../listParts';
import { FAULT_STATUSES, type Fault } from '../types';
import { usePagedList } from '../usePagedList';
import { AssignDialog, ReportFaultDialog, TrackingDialog } from './FaultDialogs';
import { TrackingHistory } from './TrackingHistory';

const HEADINGS = [
  '',
  'Fault #',
  'Description',
  'Facility',
  'Machine',
  'Status',
  'Technician',
  'Date',
  'Actions',
];

function matches(fault: Fault, text: string): boolean {
  const needle = text.trim().toLowerCase();
  return [fault.fault_number, fault.description, fault.facility_name, fault.machine_name].some(
    (value) => (value ?? '').toLowerCase().includes(needle),
  );
}

/** Reported faults with their tracking, technician and new reports. */
export function FaultsTab({ orgId, canWrite }: { orgId: string; canWrite: boolean }) {
  const { members } = useModuleContext();
  const memberName = (id: string) => members.find((one) => one.user_id === id)?.display_name ?? id;
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('');
  const [open, setOpen] = useState<string | null>(null);
  const [generation, setGeneration] = useState(0);
  const [dialog, setDialog] = useState<
    { kind: 'report' } | { kind: 'assign' | 'track'; fault: Fault } | null
  >(null);
  const list = usePagedList(
    (page, perPage) => listFaults(orgId, { status, page, per_page: perPage }),
    status,
  );
  const shown = list.rows.filter((fault) => matches(fault, search));
  const close = () => {
    setDialog(null);
  };

  return (
    <div className="flex flex-col gap-3">
      <FilterBar>
        <SearchBox
          label="Search faults"
          placeholder="Search faults..."
          value={search}
          onChange={setSearch}
        />
        <FilterSelect
          label="Status filter"
          all="All Statuses"
          value={status}
          options={FAULT_STATUSES.map((one) => ({ value: one, label: statusWords(one) }))}
          onChange={setStatus}
        />
        {canWrite && (
          <AddButton
            className="ml-auto"
            label="Report Fault"
            onClick={() => {
              setDialog({ kind: 'report' });
            }}
          />
        )}
      </FilterBar>
      <ListTable
        headings={HEADINGS}
        list={list}
        empty={shown.length === 0 ? 'No faults found' : null}
        pagerText={(page, pages, total) =>
          `${counted(total, 'fault')} · ${String(page)} / ${String(pages)}`
        }
      >
        {shown.map((fault) => (
          <Fragment key={fault.id}>
            <tr
              className="cursor-pointer border-t hover:bg-muted/50"
              onClick={() => {
                setOpen((current) => (current === fault.id ? null : fault.id));
              }}
            >
              <td className={cellClass}>
                {open === fault.id ? (
                  <ChevronDown className="h-4 w-4" aria-label="Hide tracking" />
                ) : (
                  <ChevronRight className="h-4 w-4" aria-label="Show tracking" />
                )}
              </td>
              <td className={cellClass}>{fault.fault_number}</td>
              <td className={`${cellClass} max-w-xs truncate`}>{fault.description}</td>
              <td className={cellClass}>{fault.facility_name ?? '—'}</td>
              <td className={cellClass}>{fault.machine_name ?? '—'}</td>
              <td className={cellClass}>
                <Chip look={FAULT_LOOK[fault.status]}>{statusWords(fault.status)}</Chip>
              </td>
              <td className={cellClass}>
                {fault.technician_id === null ? '—' : memberName(fault.technician_id)}
              </td>
              <td className={cellClass}>{formatLocalDate(fault.created_at)}</td>
              <RowActions>
                {canWrite && (
                  <span
                    className="flex gap-1"
                    onClick={(event) => {
                      event.stopPropagation();
                    }}
                  >
                    <SmallButton
                      onClick={() => {
                        setDialog({ kind: 'assign', fault });
                      }}
                    >
                      Assign
                    </SmallButton>
                    <SmallButton
                      onClick={() => {
                        setDialog({ kind: 'track', fault });
                      }}
                    >
                      Track
                    </SmallButton>
                  </span>
                )}
              </RowActions>
            </tr>
            {open === fault.id && (
              <tr>
                <td colSpan={HEADINGS.length} className="p-0">
                  <TrackingHistory orgId={orgId} faultId={fault.id} generation={generation} />
                </td>
              </tr>
            )}
          </Fragment>
        ))}
      </ListTable>
      {dialog?.kind === 'report' && (
        <ReportFaultDialog
          orgId={orgId}
          onClose={close}
          onReported={() => {
            close();
            list.reload();
          }}
        />
      )}
      {dialog?.kind === 'assign' && (
        <AssignDialog
          orgId={orgId}
          fault={dialog.fault}
          onClose={close}
          onDone={() => {
            close();
            list.reload();
          }}
        />
      )}
      {dialog?.kind === 'track' && (
        <TrackingDialog
          orgId={orgId}
          fault={dialog.fault}
          onClose={close}
          onDone={() => {
            close();
            setOpen(dialog.fault.id);
            setGeneration((n) => n + 1);
            list.reload();
          }}
        />
      )}
    </div>
  );
}
