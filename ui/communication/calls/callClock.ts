import type { CallSnapshot } from './callTypes';

const twoDigits = (value: number): string => String(value).padStart(2, '0');

/** "MM:SS" of a length of time. */
export function formatElapsed(ms: number): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return `${twoDigits(Math.floor(seconds / 60))}:${twoDigits(seconds % 60)}`;
}

/** How long the call has been (or was) active; 0 before it became active. */
export function elapsedOf(call: CallSnapshot, now: number): number {
  if (call.activeAt === null) return 0;
  const until = call.endedAt ?? now;
  return Math.max(0, until - call.activeAt);
}

/** The line under the peer's name: the clock, or what the call is waiting for. */
export function statusLine(call: CallSnapshot, now: number): string {
  if (call.status === 'active') return formatElapsed(elapsedOf(call, now));
  if (call.status === 'connecting') return 'Connecting...';
  if (call.direction === 'outgoing' && call.status === 'ringing') return 'Calling...';
  return 'Ringing...';
}

export const callTypeWords = (call: CallSnapshot): string =>
  call.callType === 'video' ? 'Video call' : 'Voice call';
