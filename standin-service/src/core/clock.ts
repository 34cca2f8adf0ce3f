import type { Store } from './store.ts';

const OFFSET_KEY = 'clock_offset_ms';
/** setTimeout's longest delay; a later wake-up is reached in steps. */
const LONGEST_DELAY = 2 ** 31 - 1;

interface Waiter {
  at: number;
  run: () => void;
}

/**
 * The service's one clock: real time plus an offset that tests move forward through the control
 * interface. Everything timed (expiries, settlements, reminders, due times) reads this clock, and
 * `at` wakes callers when it passes a moment, whether by real time or by an advance. The offset is
 * kept with the data, so an advanced clock stays advanced across a restart.
 */
export class Clock {
  private offsetMs: number;
  private readonly waiters = new Set<Waiter>();
  private timer: NodeJS.Timeout | null = null;
  private timerAt = Infinity;

  constructor(private readonly store: Store) {
    this.offsetMs = Number(store.meta(OFFSET_KEY) ?? 0) || 0;
  }

  now(): number {
    return Date.now() + this.offsetMs;
  }

  date(): Date {
    return new Date(this.now());
  }

  iso(offsetMs = 0): string {
    return new Date(this.now() + offsetMs).toISOString();
  }

  /** Moves the clock forward and runs everything that fell due, in order of due time. */
  advance(ms: number): void {
    if (!(ms >= 0)) throw new Error('The clock only moves forward.');
    this.offsetMs += ms;
    this.store.meta(OFFSET_KEY, String(this.offsetMs));
    this.wake();
  }

  /** Runs `run` once the clock reaches `at` (milliseconds since the epoch). Answers a cancel function. */
  at(at: number, run: () => void): () => void {
    const waiter = { at, run };
    this.waiters.add(waiter);
    this.arm();
    return () => {
      this.waiters.delete(waiter);
      this.arm();
    };
  }

  /** Back to real time with nothing waiting (service reset). */
  reset(): void {
    this.offsetMs = 0;
    this.waiters.clear();
    this.arm();
  }

  stop(): void {
    this.waiters.clear();
    this.arm();
  }

  private wake(): void {
    for (;;) {
      const now = this.now();
      const due = [...this.waiters]
        .filter((waiter) => waiter.at <= now)
        .sort((a, b) => a.at - b.at)[0];
      if (!due) break;
      this.waiters.delete(due);
      try {
        due.run();
      } catch (error) {
        console.error('[standin] a timed task failed:', error);
      }
    }
    this.arm();
  }

  private arm(): void {
    let next = Infinity;
    for (const waiter of this.waiters) next = Math.min(next, waiter.at);
    if (next === this.timerAt && this.timer) return;
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
    this.timerAt = next;
    if (next === Infinity) return;
    const delay = Math.min(Math.max(0, next - this.now()), LONGEST_DELAY);
    this.timer = setTimeout(() => {
      this.timer = null;
      this.timerAt = Infinity;
      this.wake();
    }, delay);
    this.timer.unref();
  }
}
