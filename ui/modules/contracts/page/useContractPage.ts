import { useCallback } from 'react';
import { loadRoleNames } from '../access';
import { contractsApi } from '../api';
import { useLoad } from '../useLoad';
import type {
  ActivityEvent,
  Approval,
  Category,
  Contract,
  DocumentVersion,
  Party,
  Reminder,
  StaffMember,
} from '../types';

export interface ContractPageData {
  contract: Contract;
  versions: DocumentVersion[];
  parties: Party[];
  events: ActivityEvent[];
  categories: Category[];
  approvals: Approval[];
  reminders: Reminder[];
  staff: StaffMember[];
  roleNames: string[];
}

/** Loads, in the background, what fails soft to an empty list. */
function soft<T>(load: Promise<T[]>, what: string): Promise<T[]> {
  return load.catch((error: unknown) => {
    console.error(`[Contracts] Failed to load ${what}:`, error);
    return [];
  });
}

/** Everything the contract page shows, loaded together; `reload` loads it again quietly. */
export function useContractPage(orgId: string, contractId: string, userId: string | null) {
  const load = useCallback(async (): Promise<ContractPageData> => {
    try {
      const [contract, versions, parties, events, categories, approvals, reminders, staff] =
        await Promise.all([
          contractsApi.getContract(orgId, contractId),
          contractsApi.listVersions(orgId, contractId),
          contractsApi.listParties(orgId, contractId),
          contractsApi.listEvents(orgId, contractId),
          contractsApi.listCategories(orgId),
          soft(contractsApi.listApprovals(orgId, contractId), 'approvals'),
          soft(contractsApi.listReminders(orgId, contractId), 'reminders'),
          soft(contractsApi.listStaff(orgId), 'staff'),
        ]);
      const roleNames = await loadRoleNames(orgId, userId);
      return {
        contract,
        versions,
        parties,
        events,
        categories,
        approvals,
        reminders,
        staff,
        roleNames,
      };
    } catch (failure) {
      console.error('[Contracts] Failed to load the contract:', failure);
      throw failure;
    }
  }, [orgId, contractId, userId]);
  const { data, error, reload } = useLoad(load, 'Contract not found');
  return { data, error, reload };
}

/** The name a member goes by: display name, else username, else the start of their id. */
export function staffName(staff: readonly StaffMember[], userId: string | null): string {
  if (userId === null) return '';
  const member = staff.find((one) => one.user_id === userId);
  return member?.display_name || member?.username || `${userId.slice(0, 8)}...`;
}
