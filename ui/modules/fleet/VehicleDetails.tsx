import { Pencil, Power, ShieldCheck } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { Chip } from '../shared/Chip';
import { secondaryButton } from '../shared/formStyles';
import { formatLocalDate, formatNumber } from '../shared/format';
import { fleetApi } from './api';
import { replaceVehicle } from './fleetStore';
import { INSURANCE_LOOK, VEHICLE_LOOK, titleCase } from './looks';
import type { Vehicle } from './types';

interface Props {
  orgId: string;
  vehicle: Vehicle;
  canWrite: boolean;
  onClose: () => void;
  onEdit: () => void;
  onChanged: () => void;
}

function Row({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex justify-between gap-3 text-sm">
      <dt className="text-muted-foreground">{label}</dt>
      <dd className="text-right">{children}</dd>
    </div>
  );
}

const dash = (value: string | number | null | undefined) =>
  value === null || value === undefined || value === '' ? '-' : String(value);
const day = (value: string | null | undefined) =>
  value ? formatLocalDate(value.slice(0, 10)) : '-';

/** One vehicle: its insurance, policy and details, with the checks and status changes. */
export function VehicleDetails({ orgId, vehicle, canWrite, onClose, onEdit, onChanged }: Props) {
  const [checking, setChecking] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [busy, setBusy] = useState(false);

  const checkInsurance = async () => {
    setChecking(true);
    try {
      await fleetApi.checkVehicleInsurance(orgId, vehicle.id);
      replaceVehicle(await fleetApi.getVehicle(orgId, vehicle.id));
    } catch (error) {
      console.error('[Fleet] Insurance check failed:', error);
    } finally {
      setChecking(false);
    }
  };

  const setStatus = async (status: 'active' | 'decommissioned') => {
    setBusy(true);
    try {
      await fleetApi.updateVehicle(orgId, vehicle.id, { status });
      setConfirming(false);
      onChanged();
    } catch (error) {
      console.error('[Fleet] Status change failed:', error);
    } finally {
      setBusy(false);
    }
  };

  const insured = vehicle.insurance_status !== 'unknown';
  const premium =
    vehicle.insurance_premium != null && vehicle.insurance_currency
      ? `${vehicle.insurance_currency} ${formatNumber(vehicle.insurance_premium, { format: 'platform' })}`
      : null;
  return (
    <DialogFrame title={vehicle.registration_number} onClose={onClose}>
      <div className="-mt-2 flex items-center gap-2 text-sm text-muted-foreground">
        <span>{`${vehicle.make} ${vehicle.model}`}</span>
        <Chip look={VEHICLE_LOOK[vehicle.status].chip}>{vehicle.status}</Chip>
      </div>
      <div className="max-h-[60vh] overflow-auto pr-1">
        <h3 className="mb-1 font-semibold">Insurance</h3>
        <dl className="mb-3 flex flex-col gap-1">
          <Row label="Status">
            <Chip look={INSURANCE_LOOK[vehicle.insurance_status].chip}>
              {vehicle.insurance_status}
            </Chip>
          </Row>
          {insured && (
            <>
              <Row label="Insurer">{dash(vehicle.insurance_insurer)}</Row>
              <Row label="Cover Note">{dash(vehicle.insurance_cover_note)}</Row>
              <Row label="Sticker">{dash(vehicle.insurance_sticker)}</Row>
              <Row label="Product">{dash(vehicle.insurance_product)}</Row>
              <Row label="Valid">
                {`${day(vehicle.insurance_start_date)} — ${day(vehicle.insurance_end_date)}`}
              </Row>
              {vehicle.insurance_transacting_company &&
                vehicle.insurance_transacting_company !== vehicle.insurance_insurer && (
                  <Row label="Transacting Co.">{vehicle.insurance_transacting_company}</Row>
                )}
              <Row label="Company Type">{dash(vehicle.insurance_transacting_company_type)}</Row>
              <Row label="Class">{dash(vehicle.insurance_class)}</Row>
              <Row label="Cover Type">{dash(vehicle.insurance_cover_type)}</Row>
              <Row label="Issue Date">{day(vehicle.insurance_issue_date)}</Row>
              {premium !== null && <Row label="Premium">{premium}</Row>}
            </>
          )}
        </dl>
        <dl className="mb-3 flex flex-col gap-1">
          <Row label="Policy ID">{dash(vehicle.insurance_policy_id)}</Row>
        </dl>
        <h3 className="mb-1 font-semibold">Details</h3>
        <dl className="flex flex-col gap-1">
          <Row label="VIN">{dash(vehicle.vin)}</Row>
          <Row label="Chassis No.">{dash(vehicle.chassis_number)}</Row>
          <Row label="Color">{dash(vehicle.color)}</Row>
          <Row label="Fuel">{titleCase(vehicle.fuel_type)}</Row>
          <Row label="Odometer">{`${formatNumber(vehicle.odometer_km, { format: 'platform' })} km`}</Row>
          <Row label="Added">{formatLocalDate(vehicle.created_at)}</Row>
        </dl>
      </div>
      <div className="flex flex-wrap gap-2">
        <button
          type="button"
          className={secondaryButton}
          disabled={checking}
          onClick={() => void checkInsurance()}
        >
          <ShieldCheck className="h-4 w-4" aria-hidden />
          {checking ? 'Checking TIRA...' : 'Check Insurance'}
        </button>
        {canWrite && (
          <button type="button" className={secondaryButton} onClick={onEdit}>
            <Pencil className="h-4 w-4" aria-hidden />
            Edit Vehicle
          </button>
        )}
        {canWrite && vehicle.status === 'decommissioned' && (
          <button
            type="button"
            className={secondaryButton}
            disabled={busy}
            onClick={() => void setStatus('active')}
          >
            <Power className="h-4 w-4" aria-hidden />
            Reactivate Vehicle
          </button>
        )}
        {canWrite && vehicle.status !== 'decommissioned' && !confirming && (
          <button
            type="button"
            className={`${secondaryButton} text-red-600`}
            onClick={() => {
              setConfirming(true);
            }}
          >
            <Power className="h-4 w-4" aria-hidden />
            Decommission Vehicle
          </button>
        )}
      </div>
      {confirming && (
        <div className="flex items-center gap-2 rounded-md border border-red-300 p-2 text-sm">
          <span className="flex-1">Decommission this vehicle?</span>
          <button
            type="button"
            className="rounded-md bg-red-600 px-3 py-1.5 text-sm text-white disabled:opacity-50"
            disabled={busy}
            onClick={() => void setStatus('decommissioned')}
          >
            Confirm Decommission
          </button>
          <button
            type="button"
            className={secondaryButton}
            onClick={() => {
              setConfirming(false);
            }}
          >
            Cancel
          </button>
        </div>
      )}
    </DialogFrame>
  );
}
