import type { Customer } from '../types';
import { asList, client, pathOf, required } from './common';

export interface CustomerInput {
  name: string;
  email: string | null;
  phone_number: string | null;
  fax: string | null;
  is_active?: boolean;
}

export async function listCustomers(orgId: string): Promise<Customer[]> {
  const answer = (await client.get<{ data?: unknown }>(orgId, '/customers')) ?? {};
  return asList<Customer>(Array.isArray(answer) ? answer : answer.data);
}

export const createCustomer = (orgId: string, input: CustomerInput) =>
  required(client.post<Customer>(orgId, '/customers', input));

export const updateCustomer = (orgId: string, id: string, input: CustomerInput) =>
  required(client.put<Customer>(orgId, pathOf`/customers/${id}`, input));

export async function deleteCustomer(orgId: string, id: string): Promise<void> {
  await client.delete(orgId, pathOf`/customers/${id}`);
}
