import type { FastifyInstance } from 'fastify';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { dayAt, dayNumber, dayText } from '../../core/dates.ts';
import { notFound } from '../../core/errors.ts';
import { members } from '../organizations.ts';
import {
  INSURANCE_FIELDS,
  checkJobView,
  checkJobs,
  vehicleOf,
  vehicleView,
  vehicles,
  type CheckJobRecord,
  type InsuranceDetails,
  type VehicleRecord,
} from './records.ts';

// Motor insurance from the regulator's register: a check of one vehicle on request, and a
// background job that checks every uninsured vehicle of an organisation one per tick, telling
// the organisation's fleet viewers about each vehicle whose policy it linked.

const BASE = '/fleet/orgs/:orgId';
type OrgParams = { orgId: string };

/** Insurance dates are written in East Africa Time (UTC+3). */
const LOCAL_OFFSET_MINUTES = 180;
/** Time between two vehicles of an uninsured check, on the service clock. */
export const CHECK_TICK_MS = 400;
export const CHECK_JOB = 'fleet.insurance.check';

interface RegisterEntry {
  insurer: string;
  product: string;
  company: string;
  companyType: string;
  cls: string;
  coverType: string;
  premium: number;
  /** Days from today to the policy's end (negative: already ended). */
  endsInDays: number;
  chassis: string;
}

/**
 * The regulator's register as this service knows it, by registration without spaces. A vehicle
 * not listed has no policy on record.
 */
const REGISTER: Record<string, RegisterEntry> = {
  T101DKA: entry('Jubilee Insurance', 'Private Vehicle', 200, 'JB4-7711'),
  T102DKA: entry('Britam Insurance', 'Commercial Vehicle', 0, 'BR2-1190'),
  T103DKA: entry('Sanlam General', 'Commercial Vehicle', 1, 'SN7-2204'),
  T104DKA: entry('Jubilee Insurance', 'Private Vehicle', 4, 'JB4-7715'),
  T105DKA: entry('Alliance Insurance', 'Goods Carrying', 20, 'AL9-3321'),
  T106DKA: entry('Britam Insurance', 'Goods Carrying', 40, 'BR2-1195'),
  T107DKA: entry('Sanlam General', 'Private Vehicle', -12, 'SN7-2210'),
  T110DKA: entry('Heritage Insurance', 'Commercial Vehicle', 150, 'HR3-4401'),
  T111DKA: entry('Alliance Insurance', 'Private Vehicle', 95, 'AL9-3330'),
  T113DKA: entry('Jubilee Insurance', 'Goods Carrying', 60, 'JB4-7730'),
  T115DKA: entry('Heritage Insurance', 'Commercial Vehicle', 2, 'HR3-4420'),
};

function entry(insurer: string, product: string, endsInDays: number, chassis: string) {
  return {
    insurer,
    product,
    company: insurer.includes('Britam') ? 'Mwambao Brokers Ltd' : insurer,
    companyType: insurer.includes('Britam') ? 'Broker' : 'Insurer',
    cls: product === 'Private Vehicle' ? 'Class A' : 'Class C',
    coverType: product === 'Goods Carrying' ? 'Third Party' : 'Comprehensive',
    premium: product === 'Private Vehicle' ? 450_000 : 1_250_000,
    endsInDays,
    chassis: `${chassis}-${String(endsInDays + 500).padStart(4, '0')}`,
  };
}

const registerKey = (registration: string) => registration.replace(/\s+/g, '').toUpperCase();

/** The policy the register holds for a registration, dated from today, or null. */
export function lookUpPolicy(
  ctx: ServiceContext,
  registration: string,
): (InsuranceDetails & { chassis_number: string; insurance_status: 'active' | 'expired' }) | null {
  const found = REGISTER[registerKey(registration)];
  if (!found) return null;
  const today = dayNumber(dayAt(ctx.clock.date(), LOCAL_OFFSET_MINUTES)) ?? 0;
  const end = today + found.endsInDays;
  const start = end - 364;
  const seq = String(Math.abs(end) % 100000).padStart(5, '0');
  return {
    insurance_status: found.endsInDays >= 0 ? 'active' : 'expired',
    insurance_insurer: found.insurer,
    insurance_cover_note: `CN-${registerKey(registration)}-${seq}`,
    insurance_sticker: `STK${seq}${registerKey(registration).slice(-3)}`,
    insurance_product: found.product,
    insurance_start_date: `${dayText(start)} 00:00:00`,
    insurance_end_date: `${dayText(end)} 23:59:59`,
    insurance_transacting_company: found.company,
    insurance_transacting_company_type: found.companyType,
    insurance_issue_date: `${dayText(start - 2)} 10:15:00`,
    insurance_class: found.cls,
    insurance_cover_type: found.coverType,
    insurance_premium: found.premium,
    insurance_currency: 'TZS',
    chassis_number: found.chassis,
  };
}

/** Pushes a vehicle's insurance to every member who may see the fleet's vehicles. */
export function announceInsurance(ctx: ServiceContext, vehicle: VehicleRecord): void {
  const fields: Record<string, unknown> = {
    type: 'fleet_insurance_updated',
    vehicle_id: vehicle.id,
    insurance_status: vehicle.insurance_status,
    chassis_number: vehicle.chassis_number,
  };
  for (const key of INSURANCE_FIELDS) fields[key] = vehicle[key];
  for (const member of members(ctx).where({ org_id: vehicle.org_id })) {
    if (ctx.access.allows(vehicle.org_id, member.user_id, 'fleet.vehicles.read')) {
      ctx.hub.emitRaw(member.user_id, fields);
    }
  }
}

/**
 * Checks one vehicle against the register. Found: its insurance fields take the policy's
 * values. Not found: its status becomes "unknown" (its other fields are kept). Answers whether a
 * policy was found and whether the vehicle changed.
 */
export function checkVehicle(ctx: ServiceContext, vehicle: VehicleRecord) {
  const policy = lookUpPolicy(ctx, vehicle.registration_number);
  if (!policy) {
    if (vehicle.insurance_status !== 'unknown') {
      vehicles(ctx).update(vehicle.id, {
        insurance_status: 'unknown',
        updated_at: ctx.clock.iso(),
      });
    }
    return { found: false, linked: false, vehicle: vehicles(ctx).get(vehicle.id) ?? vehicle };
  }
  const changed = Object.entries(policy).some(
    ([key, value]) => vehicle[key as keyof VehicleRecord] !== value,
  );
  const updated = changed
    ? vehicles(ctx).update(vehicle.id, { ...policy, updated_at: ctx.clock.iso() })
    : vehicle;
  return { found: true, linked: changed, vehicle: updated };
}

/** Vehicles in service without a current policy, oldest first. */
const uninsured = (ctx: ServiceContext, orgId: string) =>
  vehicles(ctx)
    .where({ org_id: orgId }, { orderBy: ['created_at'] })
    .filter(
      (vehicle) => vehicle.status !== 'decommissioned' && vehicle.insurance_status !== 'active',
    );

/** One tick of an uninsured check: the next vehicle, then the next tick or the end. */
function runTick(ctx: ServiceContext, jobId: string): void {
  const job = checkJobs(ctx).get(jobId);
  if (job?.status !== 'running') return;
  try {
    const vehicleId = job.vehicle_ids[job.checked];
    const vehicle = vehicleId === undefined ? undefined : vehicles(ctx).get(vehicleId);
    const patch: Partial<CheckJobRecord> = { checked: job.checked + 1 };
    if (vehicle) {
      const outcome = checkVehicle(ctx, vehicle);
      if (outcome.found) patch.found = job.found + 1;
      if (outcome.linked) {
        patch.linked = job.linked + 1;
        announceInsurance(ctx, outcome.vehicle);
      }
    }
    const done = job.checked + 1 >= job.total;
    checkJobs(ctx).update(job.id, { ...patch, ...(done ? { status: 'completed' } : {}) });
    if (!done) ctx.scheduler.after(CHECK_JOB, CHECK_TICK_MS, { job_id: job.id });
  } catch (error) {
    console.error('[fleet] Uninsured check failed:', error);
    checkJobs(ctx).update(job.id, { status: 'failed' });
  }
}

export function setUpInsuranceChecks(ctx: ServiceContext): void {
  ctx.scheduler.handle(CHECK_JOB, (payload) => {
    runTick(ctx, String(payload.job_id));
  });
}

export function insuranceRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  type VehicleParams = OrgParams & { vehicleId: string };
  type JobParams = OrgParams & { jobId: string };

  app.post<{ Params: VehicleParams }>(
    `${BASE}/vehicles/:vehicleId/insurance/check`,
    inOrg('fleet.vehicles.read'),
    async (request) => {
      const orgId = currentMembership(request).org_id;
      const outcome = checkVehicle(ctx, vehicleOf(ctx, orgId, request.params.vehicleId));
      if (outcome.linked) announceInsurance(ctx, outcome.vehicle);
      return { found: outcome.found, vehicle: vehicleView(outcome.vehicle) };
    },
  );

  app.get<{ Params: VehicleParams }>(
    `${BASE}/vehicles/:vehicleId/insurance`,
    inOrg('fleet.insurance.read'),
    async (request) => {
      const vehicle = vehicleOf(ctx, currentMembership(request).org_id, request.params.vehicleId);
      const details: Record<string, unknown> = {
        vehicle_id: vehicle.id,
        policy_id: vehicle.insurance_policy_id,
        insurance_status: vehicle.insurance_status,
        chassis_number: vehicle.chassis_number,
      };
      for (const key of INSURANCE_FIELDS) details[key] = vehicle[key];
      return details;
    },
  );

  app.post<{ Params: OrgParams }>(
    `${BASE}/vehicles/insurance/check-uninsured`,
    inOrg('fleet.vehicles.write'),
    async (request, reply) => {
      const { org_id, user_id } = currentMembership(request);
      const running = checkJobs(ctx).first({ org_id, status: 'running' });
      if (running) return reply.code(202).send(checkJobView(running));
      const ids = uninsured(ctx, org_id).map((vehicle) => vehicle.id);
      const job = checkJobs(ctx).insert({
        id: ctx.store.newId(),
        org_id,
        status: ids.length === 0 ? 'completed' : 'running',
        vehicle_ids: ids,
        total: ids.length,
        checked: 0,
        found: 0,
        linked: 0,
        created_by: user_id,
        created_at: ctx.clock.iso(),
      });
      if (ids.length > 0) ctx.scheduler.after(CHECK_JOB, CHECK_TICK_MS, { job_id: job.id });
      return reply.code(202).send(checkJobView(job));
    },
  );

  app.get<{ Params: JobParams }>(
    `${BASE}/vehicles/insurance/check-uninsured/:jobId`,
    inOrg('fleet.vehicles.read'),
    async (request) => {
      const job = checkJobs(ctx).get(request.params.jobId);
      if (!job || job.org_id !== currentMembership(request).org_id) {
        throw notFound('No insurance check of this organization has this id.');
      }
      return checkJobView(job);
    },
  );
}
