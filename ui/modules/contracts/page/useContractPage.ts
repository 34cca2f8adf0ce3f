import { useCallback, useEffect, useState } from 'react';
import { loadRoleNames } from '../access';
import { contractsApi } from '../api';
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
  const [data, setData] = useState<ContractPageData | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [generation, setGeneration] = useState(0);

  useEffect(() => {
    let alive = true;
    const load = async (): Promise<ContractPageData> => {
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
    };
    load()
      .then((loaded) => {
        if (!alive) return;
        setData(loaded);
        setError(null);
      })
      .catch((failure: unknown) => {
        if (!alive) return;
        console.error('[Contracts] Failed to load the contract:', failure);
        setError(
          failure instanceof Error && failure.message !== ''
            ? failure.message
            : 'Contract not found',
        );
      });
    return () => {
      alive = false;
    };
  }, [orgId, contractId, userId, generation]);

  const reload = useCallback(() => {
    setGeneration((n) => n + 1);
  }, []);
  return { data, error, reload };
}

/** The name a member goes by: display name, else username, else the start of their id. */
export function staffName(staff: readonly StaffMember[], userId: string | null): string {
  if (userId === null) return '';
  const member = staff.find((one) => one.user_id === userId);
  return member?.display_name || member?.username || `${userId.slice(0, 8)}...`;
}
