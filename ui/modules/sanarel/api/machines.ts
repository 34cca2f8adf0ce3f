import type { Machine, Paged } from '../types';
import { asPage, client, pathOf, query, required } from './common';

export interface MachineFilters {
  search?: string;
  category_id?: string;
  manufacturer_id?: string;
  page?: number;
  per_page?: number;
}

export interface MachineInput {
  name: string;
  serial_number: string | null;
  model_number: string | null;
  category_id: string | null;
  manufacturer_id: string | null;
}

export const listMachines = async (
  orgId: string,
  filters: MachineFilters = {},
): Promise<Paged<Machine>> =>
  asPage<Machine>(await client.get(orgId, `/machines${query({ ...filters })}`));

export const getMachine = (orgId: string, id: string) =>
  required(client.get<Machine>(orgId, pathOf`/machines/${id}`));

export const createMachine = (orgId: string, input: MachineInput) =>
  required(client.post<Machine>(orgId, '/machines', input));

export const updateMachine = (orgId: string, id: string, input: MachineInput) =>
  required(client.put<Machine>(orgId, pathOf`/machines/${id}`, input));

export async function deleteMachine(orgId: string, id: string): Promise<void> {
  await client.delete(orgId, pathOf`/machines/${id}`);
}

/** "Name — SN: serial (category)", as machine pickers show a machine. */
export function machineLabel(machine: Machine): string {
  const serial = machine.serial_number ? ` — SN: ${machine.serial_number}` : '';
  const category = machine.category_name ? ` (${machine.category_name})` : '';
  return `${machine.name}${serial}${category}`;
}
