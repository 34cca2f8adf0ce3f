import { contractsApi } from '../api';
import type { Contract } from '../types';

/**
 * The contracts (of those given) whose first pending approval waits on one of the member's
 * roles. Only contracts in review or approved can have open approvals; a failed load keeps none.
 */
export async function pendingMine(
  orgId: string,
  rows: readonly Contract[],
  roleNames: readonly string[],
): Promise<Set<string>> {
  const mine = new Set(roleNames.map((name) => name.toLowerCase()));
  const kept = new Set<string>();
  await Promise.all(
    rows
      .filter((row) => row.status === 'REVIEW' || row.status === 'APPROVED')
      .map(async (row) => {
        try {
          const approvals = await contractsApi.listApprovals(orgId, row.id);
          const first = approvals
            .filter((approval) => approval.status === 'PENDING')
            .sort((a, b) => a.gate_order - b.gate_order)[0];
          if (first?.role_name != null && mine.has(first.role_name.toLowerCase())) kept.add(row.id);
        } catch (error) {
          console.error('[Contracts] Failed to load approvals:', error);
        }
      }),
  );
  return kept;
}
