// Lookups of the stand-in service's store, answered over HTTP: one page of a conversation's history
// out of 100,000 messages, and one organisation's 10,000 records out of 50,000. Each is timed at
// the service (from the request's arrival to its answer) beside the same answer found by scanning
// the whole collection, the way lookups worked before the store had indexes.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { startService } from '../standin-service/src/app.ts';
import { allAreas } from '../standin-service/src/areas/index.ts';
import { inOrg } from '../standin-service/src/core/access.ts';
import type { Area, ServiceContext } from '../standin-service/src/core/context.ts';
import { seedFixture } from '../standin-service/src/seed.ts';
import { median } from './support.ts';

interface Message {
  id: string;
  conversation_id: string;
  sender_id: string;
  content: string;
  created_at: string;
}

interface OrgRecord {
  id: string;
  org_id: string;
  name: string;
  status: string;
  created_at: string;
}

const CONVERSATIONS = 1000;
const MESSAGES = 100_000;
const ORGS = 5;
const RECORDS_PER_ORG = 10_000;
const REQUESTS = 200;

const messages = (ctx: ServiceContext) =>
  ctx.store.collection<Message>('bench_messages', { indexes: [['conversation_id', 'created_at']] });
const records = (ctx: ServiceContext) =>
  ctx.store.collection<OrgRecord>('bench_records', { indexes: [['org_id', 'created_at']] });

const serverTimes = new Map<string, number[]>();
const readyTimes = new Map<string, number[]>();
type Variant = 'index' | 'scan' | 'parsed';
const keyOf = (route: string | undefined, url: string) =>
  `${route}?${url.includes('scan=1') ? 'scan' : url.includes('parsed=1') ? 'parsed' : 'index'}`;
const note = (times: Map<string, number[]>, key: string, ms: number) => {
  const list = times.get(key) ?? [];
  list.push(ms);
  times.set(key, list);
};

const benchArea: Area = {
  name: 'bench',
  routes: {
    api(app, ctx) {
      // Ready: the answer is complete and handed to the socket; sent: its last byte is written.
      app.addHook('onSend', async (request) => {
        note(
          readyTimes,
          keyOf(request.routeOptions.url, request.url),
          performance.now() - request.startedAt,
        );
      });
      app.addHook('onResponse', async (request) => {
        note(
          serverTimes,
          keyOf(request.routeOptions.url, request.url),
          performance.now() - request.startedAt,
        );
      });
      app.get<{
        Params: { conversationId: string };
        Querystring: { before?: string; scan?: string };
      }>('/bench/conversations/:conversationId/messages', async (request) => {
        const { conversationId } = request.params;
        const before = request.query.before ?? '9999';
        if (request.query.scan === '1') {
          return messages(ctx)
            .find(
              (message) =>
                message.conversation_id === conversationId && message.created_at < before,
            )
            .sort((a, b) => b.created_at.localeCompare(a.created_at))
            .slice(0, 50);
        }
        return messages(ctx).where(
          { conversation_id: conversationId, created_at: { lt: before } },
          { orderBy: [['created_at', 'desc']], limit: 50 },
        );
      });
      app.get<{ Params: { orgId: string }; Querystring: { scan?: string; parsed?: string } }>(
        '/bench/orgs/:orgId/records',
        inOrg('member'),
        async (request, reply) => {
          const { orgId } = request.params;
          if (request.query.scan === '1') {
            return records(ctx)
              .find((record) => record.org_id === orgId)
              .sort((a, b) => a.created_at.localeCompare(b.created_at));
          }
          const parsed = request.query.parsed === '1';
          if (parsed) return records(ctx).where({ org_id: orgId }, { orderBy: ['created_at'] });
          return reply
            .type('application/json')
            .send(records(ctx).whereJson({ org_id: orgId }, { orderBy: ['created_at'] }));
        },
      );
    },
  },
};

function fill(ctx: ServiceContext, orgIds: string[]): void {
  const start = Date.UTC(2026, 0, 1);
  ctx.store.transaction(() => {
    for (let index = 0; index < MESSAGES; index += 1) {
      messages(ctx).insert({
        id: `m${index}`,
        conversation_id: `c${index % CONVERSATIONS}`,
        sender_id: `u${index % 7}`,
        content: `Message ${index}: the delivery for order ${index * 13} leaves at ten.`,
        created_at: new Date(start + index * 1000).toISOString(),
      });
    }
    orgIds.forEach((orgId, orgIndex) => {
      for (let index = 0; index < RECORDS_PER_ORG; index += 1) {
        records(ctx).insert({
          id: `r${orgIndex}-${index}`,
          org_id: orgId,
          name: `Record ${index} of organisation ${orgIndex}`,
          status: index % 3 ? 'active' : 'archived',
          created_at: new Date(start + (index * ORGS + orgIndex) * 1000).toISOString(),
        });
      }
    });
  });
}

function percentile(values: number[], fraction: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * fraction))] ?? 0;
}

async function measure(
  name: string,
  route: string,
  url: (index: number) => string,
  token: string,
  variant: Variant,
): Promise<{ median: number; p95: number; sent: number; roundTrip: number }> {
  const key = `${route}?${variant}`;
  const count = variant === 'scan' ? 20 : REQUESTS;
  const roundTrips: number[] = [];
  for (let index = -5; index < count; index += 1) {
    const started = performance.now();
    const answer = await fetch(`${url(index)}${variant === 'index' ? '' : `&${variant}=1`}`, {
      headers: { Authorization: `Bearer ${token}` },
    });
    const body = (await answer.json()) as unknown[];
    if (!answer.ok || !Array.isArray(body) || body.length === 0) {
      throw new Error(`${name}: HTTP ${answer.status}`);
    }
    if (index >= 0) roundTrips.push(performance.now() - started);
    if (index === -1) {
      serverTimes.delete(key);
      readyTimes.delete(key);
    }
  }
  const times = readyTimes.get(key) ?? [];
  return {
    median: median(times),
    p95: percentile(times, 0.95),
    sent: median(serverTimes.get(key) ?? []),
    roundTrip: median(roundTrips),
  };
}

const folder = mkdtempSync(path.join(tmpdir(), 'velmora-bench-store-'));
const service = await startService({
  databaseFile: path.join(folder, 'bench.db'),
  areas: [...allAreas, benchArea],
  settings: {
    host: '127.0.0.1',
    ports: { api: 0, ws: 0, media: 0, presence: 0, remote: 0, pos: 0, vfd: 0, control: 0 },
  },
});
try {
  const { ctx, urls } = service;
  const seeded = await seedFixture(ctx, {
    users: [{ username: 'bench', password: 'bench-password', sign_in: true }],
    orgs: Array.from({ length: ORGS }, (_, index) => ({
      name: `Bench Org ${index}`,
      owner: 'bench',
      members: [],
      install: [],
    })),
  });
  const token = seeded.users.bench?.token ?? '';
  const orgIds = Object.values(seeded.orgs).map((org) => org.id);
  const filledAt = performance.now();
  fill(ctx, orgIds);
  const fillMs = performance.now() - filledAt;

  const history = (index: number) =>
    `${urls.api}/bench/conversations/c${(index * 37 + 500) % CONVERSATIONS}/messages?before=2026-01-01T20:00:00.000Z`;
  const orgList = (index: number) =>
    `${urls.api}/bench/orgs/${orgIds[(index + 5) % ORGS]}/records?all=1`;
  const historyRoute = '/api/v1/bench/conversations/:conversationId/messages';
  const orgRoute = '/api/v1/bench/orgs/:orgId/records';

  console.log(
    `stand-in store: ${MESSAGES.toLocaleString('en')} messages in ${CONVERSATIONS} conversations, ` +
      `${ORGS} organisations x ${RECORDS_PER_ORG.toLocaleString('en')} records (SQLite file, filled in ${Math.round(fillMs)} ms)`,
  );
  const rows: [string, string, number][] = [
    ['history page (50 messages)', historyRoute, 5],
    ['organisation list (10,000 records)', orgRoute, 20],
  ];
  for (const [name, route, target] of rows) {
    const url = route === historyRoute ? history : orgList;
    const indexed = await measure(name, route, url, token, 'index');
    const scanned = await measure(name, route, url, token, 'scan');
    console.log(
      `  ${name.padEnd(36)} at the service: median ${indexed.median.toFixed(2)} ms, p95 ${indexed.p95.toFixed(2)} ms ` +
        `(target ${target} ms); last byte written ${indexed.sent.toFixed(2)} ms, round trip ${indexed.roundTrip.toFixed(2)} ms`,
    );
    console.log(
      `  ${''.padEnd(36)} whole-collection scan: median ${scanned.median.toFixed(2)} ms ` +
        `(indexed lookup is ${(scanned.median / indexed.median).toFixed(1)}x faster)`,
    );
    if (route === orgRoute) {
      const parsed = await measure(name, route, url, token, 'parsed');
      console.log(
        `  ${''.padEnd(36)} records parsed and written again: median ${parsed.median.toFixed(2)} ms ` +
          `(the stored text as it is: ${(parsed.median / indexed.median).toFixed(1)}x faster)`,
      );
    }
  }
} finally {
  await service.close();
  rmSync(folder, { recursive: true, force: true });
}
