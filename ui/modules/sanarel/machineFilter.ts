import { useEffect, useState } from 'react';
import { listInstallations, listMachines, loadAllPages, machineLabel } from './api';
import type { Machine } from './types';

// Which machines an installation form offers: those not yet installed anywhere (judged over
// every installation, not a first page of them), and always the machine already chosen.

/** The machines to offer, in their order. */
export function offeredMachines(
  machines: readonly Machine[],
  installed: ReadonlySet<string>,
  chosenId = '',
): Machine[] {
  return machines.filter((machine) => machine.id === chosenId || !installed.has(machine.id));
}

/** The ids of every installed machine of the organisation, loaded page by page. */
export function useInstalledMachineIds(orgId: string): ReadonlySet<string> | null {
  const [ids, setIds] = useState<ReadonlySet<string> | null>(null);
  useEffect(() => {
    let live = true;
    loadAllPages((page, perPage) => listInstallations(orgId, { page, per_page: perPage }))
      .then((all) => {
        if (live) setIds(new Set(all.map((one) => one.machine_id)));
      })
      .catch((error: unknown) => {
        console.error('[Sanarel] Installed machines could not be loaded:', error);
        if (live) setIds(new Set());
      });
    return () => {
      live = false;
    };
  }, [orgId]);
  return ids;
}

const WANTED = 30;

/**
 * Machines matching the typed text that are free to install, searching further pages until
 * enough are found or the catalogue ends.
 */
export async function searchFreeMachines(
  orgId: string,
  text: string,
  installed: ReadonlySet<string>,
  chosenId = '',
): Promise<{ value: string; label: string }[]> {
  const found: Machine[] = [];
  for (let page = 1; found.length < WANTED; page += 1) {
    const answer = await listMachines(orgId, { search: text.trim(), page, per_page: 100 });
    found.push(...offeredMachines(answer.data, installed, chosenId));
    if (answer.data.length < 100 || page * 100 >= answer.total) break;
  }
  return found.map((machine) => ({ value: machine.id, label: machineLabel(machine) }));
}
