import type { FastifyInstance } from 'fastify';
import type { AddressInfo } from 'node:net';
import { allAreas } from './areas/index.ts';
import { createContext, type Area, type ServiceContext } from './core/context.ts';
import { createServiceApp } from './core/http.ts';
import {
  SERVICE_NAMES,
  SERVICE_PREFIXES,
  defaultSettings,
  type ServiceName,
  type SettingsOverrides,
} from './core/settings.ts';
import { Store } from './core/store.ts';
import { createControlApp } from './control.ts';
import { createRealtimeApp } from './realtime-server.ts';

export interface StartOptions {
  settings?: SettingsOverrides;
  /** SQLite file for data that survives restarts; in memory when absent. */
  databaseFile?: string;
  areas?: Area[];
}

export interface RunningService {
  ctx: ServiceContext;
  /** Actual ports (useful when 0 was asked for). */
  ports: Record<ServiceName | 'control', number>;
  /** Base addresses in the shape of the client's environment table, plus the control address. */
  urls: Record<ServiceName | 'control', string>;
  close(): Promise<void>;
}

/** Starts every address of the stand-in (seven services and the control interface). */
export async function startService(options: StartOptions = {}): Promise<RunningService> {
  const settings = defaultSettings(options.settings);
  const store = options.databaseFile ? Store.sqlite(options.databaseFile) : Store.inMemory();
  const ctx = createContext(settings, store);
  const areas = options.areas ?? allAreas;
  for (const area of areas) area.setup?.(ctx);
  for (const area of areas) area.baseline?.(ctx);
  ctx.scheduler.start();

  const apps = new Map<ServiceName | 'control', FastifyInstance>();
  try {
    for (const service of SERVICE_NAMES) {
      if (service === 'ws') {
        apps.set(service, await createRealtimeApp(ctx));
        continue;
      }
      const app = await createServiceApp(ctx, service);
      await app.register(
        async (scoped) => {
          for (const area of areas) area.routes?.[service]?.(scoped, ctx);
        },
        { prefix: SERVICE_PREFIXES[service] },
      );
      apps.set(service, app);
    }
    apps.set('control', await createControlApp(ctx, areas));

    const ports = { ...settings.ports };
    for (const [name, app] of apps) {
      await app.listen({ host: settings.host, port: settings.ports[name] });
      const address = app.server.address() as AddressInfo;
      ports[name] = address.port;
    }
    settings.ports = ports;
    if (!options.settings?.publicApiBase) {
      settings.publicApiBase = `http://localhost:${ports.api}${SERVICE_PREFIXES.api}`;
    }
    ctx.settingsAtStart = structuredClone(settings);
    const hostForUrls = settings.host === '::1' ? '[::1]' : settings.host;
    const url = (name: ServiceName | 'control', scheme = 'http'): string =>
      `${scheme}://${hostForUrls}:${ports[name]}${name === 'control' ? '' : SERVICE_PREFIXES[name]}`;
    const urls = Object.fromEntries(
      [...SERVICE_NAMES, 'control' as const].map((name) => [
        name,
        url(name, name === 'ws' ? 'ws' : 'http'),
      ]),
    ) as Record<ServiceName | 'control', string>;

    return {
      ctx,
      ports,
      urls,
      async close() {
        ctx.scheduler.stop();
        ctx.clock.stop();
        ctx.hub.closeAll();
        await Promise.all([...apps.values()].map((app) => app.close()));
        store.close();
      },
    };
  } catch (error) {
    ctx.scheduler.stop();
    ctx.clock.stop();
    await Promise.allSettled([...apps.values()].map((app) => app.close()));
    store.close();
    throw error;
  }
}
