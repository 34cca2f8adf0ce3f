import { readStored, writeStored } from '../../core/storage';

/** Reminder ids some window of this browser profile has already shown; shared by windows. */
export const SHOWN_REMINDERS_KEY = 'velmora_shown_reminders';
const KEEP = 200;

function shownIds(): string[] {
  const text = readStored(SHOWN_REMINDERS_KEY);
  if (text === null) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed.filter((id): id is string => typeof id === 'string') : [];
  } catch {
    return [];
  }
}

/** Marks the id shown unless it was; true when this call marked it. */
function markShown(id: string): boolean {
  const ids = shownIds();
  if (ids.includes(id)) return false;
  writeStored(SHOWN_REMINDERS_KEY, JSON.stringify([...ids, id].slice(-KEEP)));
  return true;
}

interface LockManagerLike {
  request: (
    name: string,
    options: { ifAvailable: boolean },
    callback: (lock: unknown) => Promise<boolean> | boolean,
  ) => Promise<boolean>;
}

/**
 * Claims the showing of a reminder for this window: true for exactly one window of the browser
 * profile, however many got the event. A lock held by the deciding window keeps the others out
 * while it checks and marks; without locks the shared mark alone decides.
 */
export async function claimReminder(id: string): Promise<boolean> {
  const locks = (navigator as { locks?: LockManagerLike }).locks;
  if (locks === undefined || typeof locks.request !== 'function') return markShown(id);
  try {
    return await locks.request(`velmora-reminder-${id}`, { ifAvailable: true }, (lock) =>
      lock === null ? false : markShown(id),
    );
  } catch {
    return markShown(id);
  }
}
