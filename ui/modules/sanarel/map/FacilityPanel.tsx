import { X } from 'lucide-react';
import { Chip } from '../../shared/Chip';
import { formatLocalDate } from '../../shared/format';
import { INSTALLATION_STATUS_LOOK, WARRANTY_LOOK, statusWords } from '../labels';
import type { PinnedFacility } from './mapData';

/** The side panel of a clicked pin: the facility and the machines installed there. */
export function FacilityPanel({ pin, onClose }: { pin: PinnedFacility; onClose: () => void }) {
  const { facility, installations } = pin;
  return (
    <aside
      aria-label="Facility details"
      className="flex w-80 shrink-0 flex-col gap-3 overflow-y-auto border-l bg-background p-4"
    >
      <div className="flex items-start justify-between gap-2">
        <div>
          <h3 className="font-semibold">{facility.name}</h3>
          {facility.type_name && (
            <p className="text-sm text-muted-foreground">{facility.type_name}</p>
          )}
        </div>
        <button
          type="button"
          aria-label="Close panel"
          className="rounded p-1 hover:bg-muted"
          onClick={onClose}
        >
          <X className="h-4 w-4" aria-hidden />
        </button>
      </div>
      <dl className="grid grid-cols-[6rem_1fr] gap-1 text-sm">
        <dt className="text-muted-foreground">Code</dt>
        <dd>{facility.code ?? '—'}</dd>
        <dt className="text-muted-foreground">District</dt>
        <dd>{facility.district_name ?? '—'}</dd>
        <dt className="text-muted-foreground">Region</dt>
        <dd>{facility.region_name ?? '—'}</dd>
        <dt className="text-muted-foreground">Coordinates</dt>
        <dd>{`${pin.position[0].toFixed(5)}, ${pin.position[1].toFixed(5)}`}</dd>
      </dl>
      <h4 className="text-sm font-semibold">{`Installed Machines (${String(installations.length)})`}</h4>
      {installations.length === 0 ? (
        <div className="rounded-md border border-dashed p-3 text-center text-sm">
          <p>No machines installed</p>
          <p className="text-xs text-muted-foreground">
            Installations at this facility will appear here
          </p>
        </div>
      ) : (
        <ul className="flex flex-col gap-2">
          {installations.map((installation) => (
            <li key={installation.id} className="flex flex-col gap-1 rounded-md border p-2 text-sm">
              <div className="flex items-center justify-between gap-2">
                <span className="font-medium">
                  {installation.machine_name ?? 'Unknown Machine'}
                </span>
                <Chip look={INSTALLATION_STATUS_LOOK[installation.status]}>
                  {statusWords(installation.status)}
                </Chip>
              </div>
              {installation.department && (
                <span className="text-xs text-muted-foreground">{`Dept: ${installation.department}`}</span>
              )}
              <span className="text-xs text-muted-foreground">
                {formatLocalDate(installation.installation_date)}
              </span>
              <div className="flex items-center gap-2 text-xs">
                <Chip look={WARRANTY_LOOK[installation.warranty_status]}>
                  {installation.warranty_status}
                </Chip>
                {installation.warranty_period !== null && (
                  <span>{`${String(installation.warranty_period)} months`}</span>
                )}
              </div>
              {installation.customer_name && (
                <span className="text-xs text-muted-foreground">{installation.customer_name}</span>
              )}
            </li>
          ))}
        </ul>
      )}
    </aside>
  );
}
