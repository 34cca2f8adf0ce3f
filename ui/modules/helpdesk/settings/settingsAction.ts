/** Runs a settings write; a failure is logged and otherwise silent. Always ends the busy state. */
export async function settingsAction(
  what: string,
  action: () => Promise<unknown>,
  done: () => void,
): Promise<void> {
  try {
    await action();
  } catch (error) {
    console.error(`[Helpdesk] Failed to ${what}:`, error);
  } finally {
    done();
  }
}

export const buttonClass =
  'inline-flex items-center gap-1 rounded-md border px-2 py-1 text-sm hover:bg-muted ' +
  'disabled:cursor-not-allowed disabled:opacity-50';
export const inputClass = 'rounded-md border px-2 py-1 text-sm';

/** A whole number of minutes of at least 1, or null for anything else. */
export const minutesOf = (text: string): number | null => {
  const value = Number(text.trim());
  return Number.isInteger(value) && value >= 1 ? value : null;
};
