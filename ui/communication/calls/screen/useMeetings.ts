import { useCallback, useEffect, useState } from 'react';
import { orgStore } from '../../../core/orgs/orgStore';
import { useStoreValue } from '../../../core/store/createStore';
import { callsApi } from '../callsApi';
import { meetingsOf, type Meeting } from '../meetings';

export interface MeetingsView {
  orgId: string | null;
  meetings: Meeting[];
  reload: () => Promise<void>;
}

interface Held {
  orgId: string | null;
  meetings: Meeting[];
}

/** The organisation's scheduled calls; null when the load failed (it is logged). */
async function loadMeetings(orgId: string): Promise<Held | null> {
  try {
    return { orgId, meetings: meetingsOf(await callsApi().listPendingReminders(orgId)) };
  } catch (error) {
    console.error('[Calls] Failed to load meetings:', error);
    return null;
  }
}

/** The active organisation's upcoming scheduled calls; a failed load keeps what was shown. */
export function useMeetings(): MeetingsView {
  const orgId = useStoreValue(orgStore, (state) => state.activeOrg?.id ?? null);
  const [held, setHeld] = useState<Held>({ orgId: null, meetings: [] });

  useEffect(() => {
    if (orgId === null) return;
    let live = true;
    void loadMeetings(orgId).then((loaded) => {
      if (live && loaded !== null) setHeld(loaded);
    });
    return () => {
      live = false;
    };
  }, [orgId]);

  const reload = useCallback(async () => {
    if (orgId === null) return;
    const loaded = await loadMeetings(orgId);
    if (loaded !== null && orgStore.getState().activeOrg?.id === orgId) setHeld(loaded);
  }, [orgId]);

  return { orgId, meetings: held.orgId === orgId ? held.meetings : [], reload };
}
