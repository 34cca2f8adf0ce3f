import type { Clock } from './clock.ts';
import type { Store } from './store.ts';

export interface ScheduledJob {
  id: string;
  kind: string;
  /** Milliseconds since the epoch, on the service clock. */
  due_at: number;
  payload: Record<string, unknown>;
  created_at: string;
}

type JobHandler = (payload: Record<string, unknown>, job: ScheduledJob) => void;

/**
 * Timed work that outlives the process: each job is a stored record with its due time, run by the
 * handler its area registered for the job's kind. Jobs left when the service stops run after it
 * starts again (at once when already due). A job runs inside one transaction with its removal.
 */
export class Scheduler {
  private readonly handlers = new Map<string, JobHandler>();
  private cancelWake: (() => void) | null = null;
  private wakeAt = Infinity;
  private started = false;

  constructor(
    private readonly store: Store,
    private readonly clock: Clock,
  ) {}

  private get jobs() {
    return this.store.collection<ScheduledJob>('scheduled_jobs', {
      indexes: [['due_at'], ['kind']],
    });
  }

  /** Registers what a kind of job does; one handler per kind. */
  handle(kind: string, handler: JobHandler): void {
    if (this.handlers.has(kind)) throw new Error(`Jobs of kind "${kind}" already have a handler.`);
    this.handlers.set(kind, handler);
  }

  /** Stores a job due at `dueAt` (service-clock milliseconds); a given id replaces that job. */
  schedule(
    kind: string,
    dueAt: number,
    payload: Record<string, unknown> = {},
    id = this.store.newId(),
  ): ScheduledJob {
    if (!this.handlers.has(kind)) throw new Error(`No handler runs jobs of kind "${kind}".`);
    const job = this.jobs.put({ id, kind, due_at: dueAt, payload, created_at: this.clock.iso() });
    this.arm();
    return job;
  }

  /** Schedules `delayMs` from now. */
  after(
    kind: string,
    delayMs: number,
    payload: Record<string, unknown> = {},
    id?: string,
  ): ScheduledJob {
    return this.schedule(kind, this.clock.now() + delayMs, payload, id);
  }

  cancel(id: string): boolean {
    const removed = this.jobs.delete(id);
    if (removed) this.arm();
    return removed;
  }

  pending(kind?: string): ScheduledJob[] {
    return this.jobs.where(kind ? { kind } : {}, { orderBy: ['due_at'] });
  }

  /** Begins running jobs, the stored ones included. */
  start(): void {
    this.started = true;
    this.arm();
  }

  stop(): void {
    this.started = false;
    this.cancelWake?.();
    this.cancelWake = null;
    this.wakeAt = Infinity;
  }

  /** After a reset: the stored jobs are gone, so only the wake-up is re-armed. */
  restart(): void {
    this.stop();
    this.start();
  }

  private runDue(): void {
    for (;;) {
      const job = this.jobs.first({ due_at: { lte: this.clock.now() } }, { orderBy: ['due_at'] });
      if (!job) break;
      const handler = this.handlers.get(job.kind);
      try {
        this.store.transaction(() => {
          this.jobs.delete(job.id);
          if (!handler) throw new Error(`no handler runs jobs of kind "${job.kind}"`);
          handler(job.payload, job);
        });
      } catch (error) {
        this.jobs.delete(job.id);
        console.error(`[standin] the timed job ${job.kind} ${job.id} failed:`, error);
      }
    }
  }

  private arm(): void {
    if (!this.started) return;
    const next = this.jobs.first({}, { orderBy: ['due_at'] })?.due_at ?? Infinity;
    if (next === this.wakeAt) return;
    this.cancelWake?.();
    this.cancelWake = null;
    this.wakeAt = next;
    if (next === Infinity) return;
    this.cancelWake = this.clock.at(next, () => {
      this.cancelWake = null;
      this.wakeAt = Infinity;
      this.runDue();
      this.arm();
    });
  }
}
