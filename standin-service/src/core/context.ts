import type { FastifyInstance } from 'fastify';
import { OrgAccess } from './access.ts';
import { ActivityLog } from './activity.ts';
import { TokenIssuer } from './auth.ts';
import { Clock } from './clock.ts';
import { FaultInjector } from './faults.ts';
import { Outbox } from './outbox.ts';
import { RealtimeHub } from './realtime.ts';
import { Scheduler } from './scheduler.ts';
import type { ServiceName, Settings } from './settings.ts';
import type { Store } from './store.ts';

/** A route as registered, for the sweep tests and the route table. */
export interface RegisteredRoute {
  service: ServiceName;
  method: string;
  url: string;
  public: boolean;
  org: { need: string; from: 'params' | 'query' | 'body' | 'record'; orSelf: string | null } | null;
}

/** Everything an area may use. One per running service. */
export interface ServiceContext {
  settings: Settings;
  /** The settings the service started with (its ports known); a reset puts them back. */
  settingsAtStart: Settings;
  store: Store;
  clock: Clock;
  scheduler: Scheduler;
  outbox: Outbox;
  hub: RealtimeHub;
  tokens: TokenIssuer;
  access: OrgAccess;
  activity: ActivityLog;
  faults: FaultInjector;
  routes: RegisteredRoute[];
}

export function createContext(settings: Settings, store: Store): ServiceContext {
  const activity = new ActivityLog();
  const clock = new Clock(store);
  const hub = new RealtimeHub(activity, clock);
  const tokens = new TokenIssuer(store, clock, () => settings.tokenTtlSeconds);
  tokens.onRevoked((sessionIds) => hub.closeSessions(sessionIds));
  return {
    settings,
    settingsAtStart: structuredClone(settings),
    store,
    clock,
    scheduler: new Scheduler(store, clock),
    outbox: new Outbox(clock),
    hub,
    tokens,
    access: new OrgAccess(),
    activity,
    faults: new FaultInjector(),
    routes: [],
  };
}

export type RouteRegistrar = (app: FastifyInstance, ctx: ServiceContext) => void;

/**
 * One area of the service (accounts, organisations, apps, ...): its routes on each service it
 * answers on, and what it wires into the shared parts (realtime handlers, related users, timed jobs).
 */
export interface Area {
  name: string;
  routes?: Partial<Record<Exclude<ServiceName, 'ws'>, RouteRegistrar>>;
  /** Called once when the service starts, before any route runs. */
  setup?(ctx: ServiceContext): void;
  /** Puts the records every fresh service holds (built-in apps); runs at start and after each reset, so it must be idempotent. */
  baseline?(ctx: ServiceContext): void;
}
