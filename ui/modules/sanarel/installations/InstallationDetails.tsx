import { DialogFrame } from '../../../core/components/DialogFrame';
import { Chip } from '../../shared/Chip';
import { formatLocalDate } from '../../shared/format';
import { INSTALLATION_STATUS_LOOK, WARRANTY_LOOK, statusWords } from '../labels';
import { ReportView } from '../ReportEditor';
import type { Installation } from '../types';

function Row({ label, children }: { label: string; children: React.ReactNode }) {
  return (
    <div className="grid grid-cols-[9rem_1fr] gap-2 text-sm">
      <span className="text-muted-foreground">{label}</span>
      <span>{children}</span>
    </div>
  );
}

/** An installation's record with its (cleaned) report. */
export function InstallationDetails({
  installation,
  onClose,
}: {
  installation: Installation;
  onClose: () => void;
}) {
  const coordinates =
    installation.latitude !== null && installation.longitude !== null
      ? `${installation.latitude.toFixed(5)}, ${installation.longitude.toFixed(5)}`
      : '—';
  return (
    <DialogFrame title="Installation" onClose={onClose} closeOnOutsideClick>
      <div className="flex max-h-[70vh] flex-col gap-2 overflow-y-auto">
        <Row label="Facility">{installation.facility_name ?? '—'}</Row>
        <Row label="Machine">{installation.machine_name ?? '—'}</Row>
        <Row label="Customer">{installation.customer_name ?? '—'}</Row>
        <Row label="Department">{installation.department ?? '—'}</Row>
        <Row label="Install Date">{formatLocalDate(installation.installation_date)}</Row>
        <Row label="Coordinates">{coordinates}</Row>
        <Row label="Status">
          <Chip look={INSTALLATION_STATUS_LOOK[installation.status]}>
            {statusWords(installation.status)}
          </Chip>
        </Row>
        <Row label="Warranty">
          <Chip look={WARRANTY_LOOK[installation.warranty_status]}>
            {installation.warranty_status}
          </Chip>
        </Row>
        <Row label="Warranty Period">
          {installation.warranty_period === null
            ? '—'
            : `${String(installation.warranty_period)} months`}
        </Row>
        <Row label="Warranty Ends">{formatLocalDate(installation.warranty_end_date)}</Row>
        <Row label="Document">
          {installation.document_name ?? (installation.has_document ? 'Attached' : 'None')}
        </Row>
        <h3 className="mt-2 text-sm font-semibold">Report</h3>
        {installation.report_text ? (
          <ReportView html={installation.report_text} className="rounded-md border p-2" />
        ) : (
          <p className="text-sm text-muted-foreground">No written report.</p>
        )}
      </div>
    </DialogFrame>
  );
}
