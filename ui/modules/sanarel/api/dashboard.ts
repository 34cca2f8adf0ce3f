import type { Dashboard } from '../types';
import { client, required } from './common';

export const getDashboard = (orgId: string) =>
  required(client.get<Dashboard>(orgId, '/analytics/dashboard'));

export async function refreshDashboard(orgId: string): Promise<void> {
  await client.post(orgId, '/analytics/refresh');
}
