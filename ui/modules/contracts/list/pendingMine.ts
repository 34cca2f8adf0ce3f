import { loadAllPages } from '../../shared/paging';
import { contractsApi } from '../api';
import { gatePrompt } from '../rules';
import type { Approval, Contract, ContractFilters, ContractPage } from '../types';

// "Pending My Approval" looks at every contract that can wait on an approval (those in review
// or approved, across all pages of the filtered list), so the count and the pages cover the
// whole organisation rather than the one page the list would show.

const OPEN_STATUSES = ['REVIEW', 'APPROVED'] as const;
const PARALLEL_LOOKUPS = 6;

export interface PendingDeps {
  list: (orgId: string, filters: ContractFilters) => Promise<ContractPage>;
  approvals: (orgId: string, contractId: string) => Promise<Approval[]>;
}

const defaultDeps: PendingDeps = {
  list: (orgId, filters) => contractsApi.listContracts(orgId, filters),
  approvals: (orgId, contractId) => contractsApi.listApprovals(orgId, contractId),
};

/**
 * Every contract matching the filters (page and page size aside) whose first pending approval
 * waits on one of the member's roles, newest first. A contract whose approvals fail to load is
 * left out.
 */
export async function loadPendingMine(
  orgId: string,
  filters: Omit<ContractFilters, 'page' | 'per_page'>,
  roleNames: readonly string[],
  deps: PendingDeps = defaultDeps,
): Promise<Contract[]> {
  if (roleNames.length === 0) return [];
  const statuses = OPEN_STATUSES.filter(
    (status) => filters.status === undefined || filters.status === status,
  );
  const candidates = (
    await Promise.all(
      statuses.map((status) =>
        loadAllPages((page, perPage) =>
          deps.list(orgId, { ...filters, status, page, per_page: perPage }),
        ),
      ),
    )
  ).flat();

  const kept = new Set<string>();
  let next = 0;
  const worker = async () => {
    while (next < candidates.length) {
      const contract = candidates[next++];
      if (contract === undefined) return;
      try {
        const prompt = gatePrompt(await deps.approvals(orgId, contract.id), roleNames);
        if (prompt?.kind === 'act') kept.add(contract.id);
      } catch (error) {
        console.error('[Contracts] Failed to load approvals:', error);
      }
    }
  };
  await Promise.all(Array.from({ length: PARALLEL_LOOKUPS }, worker));

  return candidates
    .filter((contract) => kept.has(contract.id))
    .sort((a, b) => b.created_at.localeCompare(a.created_at));
}
