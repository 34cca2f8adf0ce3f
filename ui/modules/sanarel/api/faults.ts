import type { Fault, FaultTracking, Paged, TrackingStatus } from '../types';
import { asList, asPage, client, pathOf, query, required } from './common';

export interface FaultFilters {
  status?: string;
  page?: number;
  per_page?: number;
}

export const listFaults = async (
  orgId: string,
  filters: FaultFilters = {},
): Promise<Paged<Fault>> =>
  asPage<Fault>(await client.get(orgId, `/faults${query({ ...filters })}`));

export const getFault = (orgId: string, id: string) =>
  required(client.get<Fault>(orgId, pathOf`/faults/${id}`));

export const reportFault = (orgId: string, installationId: string, description: string) =>
  required(
    client.post<Fault>(orgId, '/faults', {
      facility_machine_id: installationId,
      description: description.trim(),
    }),
  );

export const listTrackings = async (orgId: string, faultId: string) =>
  asList<FaultTracking>(await client.get(orgId, pathOf`/faults/${faultId}/trackings`));

export const addTracking = (
  orgId: string,
  faultId: string,
  status: TrackingStatus,
  reportText: string | null,
) =>
  required(
    client.post<FaultTracking>(orgId, pathOf`/faults/${faultId}/trackings`, {
      status,
      report_text: reportText,
    }),
  );

export const assignTechnician = (orgId: string, faultId: string, technicianId: string) =>
  required(
    client.post<Fault>(orgId, pathOf`/faults/${faultId}/assign`, {
      technician_id: technicianId.trim(),
    }),
  );

export async function unassignTechnician(orgId: string, faultId: string): Promise<void> {
  await client.delete(orgId, pathOf`/faults/${faultId}/assign`);
}
