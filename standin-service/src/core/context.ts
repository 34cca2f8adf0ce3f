import type { FastifyInstance } from 'fastify';
import { ActivityLog } from './activity.ts';
import { TokenIssuer } from './auth.ts';
import { FaultInjector } from './faults.ts';
import { Outbox } from './outbox.ts';
import { RealtimeHub } from './realtime.ts';
import type { ServiceName, Settings } from './settings.ts';
import type { Store } from './store.ts';

/** Timers that belong to the service's data and must stop on reset and shutdown. */
export class Timers {
  private readonly pending = new Set<NodeJS.Timeout>();

  after(ms: number, run: () => void): void {
    const timer = setTimeout(() => {
      this.pending.delete(timer);
      run();
    }, ms);
    this.pending.add(timer);
  }

  clear(): void {
    for (const timer of this.pending) clearTimeout(timer);
    this.pending.clear();
  }
}

/** Everything an area may use. One per running service. */
export interface ServiceContext {
  settings: Settings;
  store: Store;
  outbox: Outbox;
  hub: RealtimeHub;
  tokens: TokenIssuer;
  activity: ActivityLog;
  faults: FaultInjector;
  timers: Timers;
}

export function createContext(settings: Settings, store: Store): ServiceContext {
  const activity = new ActivityLog();
  return {
    settings,
    store,
    outbox: new Outbox(),
    hub: new RealtimeHub(activity),
    tokens: new TokenIssuer(store, () => settings.tokenTtlSeconds),
    activity,
    faults: new FaultInjector(),
    timers: new Timers(),
  };
}

export type RouteRegistrar = (app: FastifyInstance, ctx: ServiceContext) => void;

/**
 * One area of the service (accounts, organisations, apps, ...): its routes on each service it
 * answers on, and what it wires into the shared parts (realtime handlers, related users).
 */
export interface Area {
  name: string;
  routes?: Partial<Record<Exclude<ServiceName, 'ws'>, RouteRegistrar>>;
  /** Called once when the service starts, before any route runs. */
  setup?(ctx: ServiceContext): void;
  /** Puts the records every fresh service holds (built-in apps); runs at start and after each reset, so it must be idempotent. */
  baseline?(ctx: ServiceContext): void;
}
