/** The dot colour of each presence status the client knows; others show no dot. */
export const PRESENCE_DOT: Record<string, string> = {
  online: 'bg-emerald-500',
  away: 'bg-amber-400',
  do_not_disturb: 'bg-red-500',
  offline: 'bg-slate-400',
};

export const isOnline = (status: string | undefined): boolean => status === 'online';

/** "do_not_disturb" → "Do Not Disturb". */
export function presenceWords(status: string): string {
  return status
    .split('_')
    .filter((word) => word !== '')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join(' ');
}
