import { authStore } from '../../core/auth/authStore';
import {
  ApiError,
  fleetClient,
  pathOf,
  queryString,
  type ModuleClient,
} from '../shared/moduleClient';
import { staffOf } from '../shared/modulePermissions';
import type {
  Assignment,
  CheckJobStatus,
  Driver,
  DriverInput,
  ImportResult,
  MaintenanceInput,
  MaintenanceJob,
  Position,
  TrailEvent,
  Vehicle,
  VehicleInput,
} from './types';

const list = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

type Fields = Record<string, unknown>;
const text = (body: unknown, key: string): string | undefined => {
  const value = typeof body === 'object' && body !== null ? (body as Fields)[key] : undefined;
  return typeof value === 'string' && value !== '' ? value : undefined;
};

/** An import answer: the result (also for a 422), else a failure with the service's words. */
function importResult(body: unknown, status: number, ok: boolean): ImportResult {
  if ((ok || status === 422) && typeof body === 'object' && body !== null && 'imported' in body) {
    const result = body as Partial<ImportResult>;
    return {
      imported: Number(result.imported) || 0,
      failed: Number(result.failed) || 0,
      errors: Array.isArray(result.errors) ? result.errors : [],
    };
  }
  const message = text(body, 'detail') ?? text(body, 'error') ?? `HTTP ${String(status)}`;
  throw new ApiError(message, status);
}

async function readJson(response: Response): Promise<unknown> {
  try {
    return JSON.parse(await response.text()) as unknown;
  } catch {
    return { error: response.statusText };
  }
}

const bearer = (): Record<string, string> => {
  const token = authStore.getState().token;
  return token === null || token === '' ? {} : { Authorization: `Bearer ${token}` };
};

/** The fleet service's calls, scoped by organisation. */
export function createFleetApi(client: ModuleClient = fleetClient) {
  const url = (orgId: string, path: string) => `${client.base}/${encodeURIComponent(orgId)}${path}`;

  /** A bulk call with a JSON body: the body is read before the status is looked at. */
  const bulkCall = async (orgId: string, path: string, body: unknown) => {
    const response = await fetch(url(orgId, path), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...bearer() },
      body: JSON.stringify(body),
    });
    return importResult(await readJson(response), response.status, response.ok);
  };

  return {
    listVehicles: async (orgId: string, status?: string) =>
      list<Vehicle>(
        await client.get(orgId, `/vehicles${queryString({ status }, { dropEmpty: true })}`),
      ),
    getVehicle: async (orgId: string, id: string) =>
      (await client.get<Vehicle>(orgId, pathOf`/vehicles/${id}`)) as Vehicle,
    createVehicle: (orgId: string, input: VehicleInput) =>
      client.post<Vehicle>(orgId, '/vehicles', input),
    updateVehicle: (orgId: string, id: string, input: VehicleInput | { status: string }) =>
      client.put<Vehicle>(orgId, pathOf`/vehicles/${id}`, input),
    deleteVehicle: (orgId: string, id: string) => client.delete(orgId, pathOf`/vehicles/${id}`),
    checkVehicleInsurance: (orgId: string, id: string) =>
      client.post(orgId, pathOf`/vehicles/${id}/insurance/check`),
    checkUninsuredVehicles: async (orgId: string) =>
      (await client.post<CheckJobStatus>(orgId, '/vehicles/insurance/check-uninsured')) ?? {
        status: 'failed',
        total: 0,
        checked: 0,
        found: 0,
        linked: 0,
      },
    getCheckUninsuredStatus: async (orgId: string, jobId: string) =>
      (await client.get<CheckJobStatus>(
        orgId,
        pathOf`/vehicles/insurance/check-uninsured/${jobId}`,
      )) as CheckJobStatus,
    bulkImport: (
      orgId: string,
      body:
        | { mapping: Record<string, string>; rows: Record<string, string>[] }
        | { vehicles: Record<string, unknown>[] },
    ) => bulkCall(orgId, '/vehicles/bulk', body),
    uploadBulkFile: async (orgId: string, file: File): Promise<string> => {
      const form = new FormData();
      form.append('file', file, file.name);
      const response = await fetch(url(orgId, '/vehicles/bulk/upload'), {
        method: 'POST',
        headers: bearer(),
        body: form,
      });
      const body = await readJson(response);
      const fileId = text(body, 'file_id');
      if (!response.ok || fileId === undefined) {
        throw new ApiError(
          text(body, 'detail') ?? `HTTP ${String(response.status)}`,
          response.status,
        );
      }
      return fileId;
    },
    processBulkFile: (orgId: string, fileId: string, mapping: Record<string, string>) =>
      bulkCall(orgId, '/vehicles/bulk/process', { file_id: fileId, mapping }),
    linkInsurance: (orgId: string, vehicleId: string, policyId: string) =>
      client.post(orgId, pathOf`/vehicles/${vehicleId}/insurance`, {
        vehicle_id: vehicleId,
        policy_id: policyId,
      }),
    getInsurance: (orgId: string, vehicleId: string) =>
      client.get(orgId, pathOf`/vehicles/${vehicleId}/insurance`),
    listDrivers: async (orgId: string, status?: string) =>
      list<Driver>(
        await client.get(orgId, `/drivers${queryString({ status }, { dropEmpty: true })}`),
      ),
    getDriver: (orgId: string, id: string) => client.get<Driver>(orgId, pathOf`/drivers/${id}`),
    createDriver: (orgId: string, input: DriverInput) => client.post(orgId, '/drivers', input),
    updateDriver: (orgId: string, id: string, input: DriverInput) =>
      client.put(orgId, pathOf`/drivers/${id}`, input),
    listAssignments: async (orgId: string, filters: { status?: string } = {}) =>
      list<Assignment>(
        await client.get(orgId, `/assignments${queryString(filters, { dropEmpty: true })}`),
      ),
    createAssignment: (
      orgId: string,
      input: { vehicle_id: string; driver_id: string; notes?: string },
    ) => client.post(orgId, '/assignments', input),
    endAssignment: (orgId: string, id: string) =>
      client.put(orgId, pathOf`/assignments/${id}/end`, {}),
    listMaintenance: async (orgId: string, vehicleId?: string) =>
      list<MaintenanceJob>(
        await client.get(
          orgId,
          `/maintenance${queryString({ vehicle_id: vehicleId }, { dropEmpty: true })}`,
        ),
      ),
    createMaintenance: (orgId: string, input: MaintenanceInput) =>
      client.post(orgId, '/maintenance', input),
    updateMaintenance: (orgId: string, id: string, status: string) =>
      client.put(orgId, pathOf`/maintenance/${id}`, { status }),
    getLatestPositions: async (orgId: string) =>
      list<Position>(await client.get(orgId, '/tracking/latest')),
    getVehicleTrail: async (orgId: string, vehicleId: string, limit = 50) =>
      list<TrailEvent>(
        await client.get(orgId, `${pathOf`/tracking/${vehicleId}`}${queryString({ limit })}`),
      ),
    ingestEvent: (orgId: string, event: Record<string, unknown>) =>
      client.post(orgId, '/tracking', event),
    listStaff: async (orgId: string) => staffOf(await client.get(orgId, '/staff'), 'fleet_role'),
    setStaffPermissions: (orgId: string, userId: string, permissions: string[]) =>
      client.put(orgId, pathOf`/staff/${userId}`, { permissions }),
    removeStaffAccess: (orgId: string, userId: string) =>
      client.delete(orgId, pathOf`/staff/${userId}`),
  };
}

export const fleetApi = createFleetApi();
export type FleetApi = ReturnType<typeof createFleetApi>;
