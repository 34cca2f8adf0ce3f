import { LOG_PREFIX } from './types';

/** How many different kinds of complaint one log keeps track of; later new ones go unlogged. */
const MAX_KINDS = 64;

/**
 * A console line per kind of complaint, written the first time only, so a flood of bad input
 * cannot flood the console.
 */
export function createOnceLog(write: (...parts: unknown[]) => void = console.warn) {
  const seen = new Set<string>();
  return (kind: string, ...details: unknown[]): void => {
    if (seen.has(kind) || seen.size >= MAX_KINDS) return;
    seen.add(kind);
    write(LOG_PREFIX, ...details);
  };
}

export type OnceLog = ReturnType<typeof createOnceLog>;
