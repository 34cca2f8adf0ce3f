import { useCallback, useEffect, useMemo, useState } from 'react';
import { notificationsApi } from '../notificationsApi';
import type { Reminder } from '../types';

const windowApi = notificationsApi();

/**
 * The organisation's pending reminders by the entry they were set on; `reload` fetches them
 * again. A failed fetch keeps what was shown.
 */
export function usePendingReminders(orgId: string | null, api = windowApi) {
  const [held, setHeld] = useState<{ orgId: string; list: Reminder[] } | null>(null);
  const [version, setVersion] = useState(0);
  const { listReminders } = api;

  useEffect(() => {
    if (orgId === null) return;
    let live = true;
    listReminders(orgId, 'pending').then(
      (list) => {
        if (live) setHeld({ orgId, list });
      },
      (error: unknown) => {
        console.warn('[Notifications] could not load reminders:', error);
      },
    );
    return () => {
      live = false;
    };
  }, [orgId, listReminders, version]);

  const reload = useCallback(() => {
    setVersion((value) => value + 1);
  }, []);

  const bySource = useMemo(() => {
    const map = new Map<string, Reminder>();
    if (held === null || held.orgId !== orgId) return map;
    for (const reminder of held.list) {
      if (typeof reminder.source_id === 'string') map.set(reminder.source_id, reminder);
    }
    return map;
  }, [held, orgId]);

  return { bySource, reload };
}
