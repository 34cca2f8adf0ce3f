import assert from 'node:assert/strict';
import WebSocket from 'ws';
import { startService, type RunningService, type StartOptions } from '../src/app.ts';
import { resetService } from '../src/control.ts';
import { allAreas } from '../src/areas/index.ts';

export interface Answer<T = unknown> {
  status: number;
  body: T;
  headers: Headers;
}

export interface TestService {
  service: RunningService;
  /** Calls the main API (path under /api/v1), with a token when given. */
  api<T = any>(method: string, path: string, options?: CallOptions): Promise<Answer<T>>;
  /** Calls any service's base address ("media", "presence", ...). */
  call<T = any>(
    base: string,
    method: string,
    path: string,
    options?: CallOptions,
  ): Promise<Answer<T>>;
  control<T = any>(method: string, path: string, body?: unknown): Promise<Answer<T>>;
  /** Creates verified users through the control interface and signs each in. */
  users(...names: string[]): Promise<Record<string, { id: string; token: string }>>;
  reset(): void;
  close(): Promise<void>;
}

export interface CallOptions {
  token?: string;
  body?: unknown;
  /** Sent as it is, instead of JSON.stringify(body). */
  rawBody?: string | FormData;
  headers?: Record<string, string>;
}

export const PASSWORD = 'correct-horse-battery';

async function request(url: string, method: string, options: CallOptions = {}): Promise<Answer> {
  const headers: Record<string, string> = { ...options.headers };
  let body: string | FormData | undefined = options.rawBody;
  if (options.body !== undefined) {
    body = JSON.stringify(options.body);
    headers['Content-Type'] = 'application/json';
  }
  if (options.token) headers.Authorization = `Bearer ${options.token}`;
  const response = await fetch(url, { method, headers, body: body ?? null });
  const text = await response.text();
  let parsed: unknown = text;
  if ((response.headers.get('content-type') ?? '').includes('application/json') && text) {
    parsed = JSON.parse(text);
  }
  return { status: response.status, body: parsed, headers: response.headers };
}

export async function startTestService(options: StartOptions = {}): Promise<TestService> {
  const service = await startService({
    ...options,
    settings: {
      host: '127.0.0.1',
      ports: { api: 0, ws: 0, media: 0, presence: 0, remote: 0, pos: 0, vfd: 0, control: 0 },
      payments: { settleAfterMs: null },
      ...options.settings,
    },
  });
  const urls = service.urls as Record<string, string>;
  const test: TestService = {
    service,
    api: (method, path, callOptions) => request(`${urls.api}${path}`, method, callOptions) as never,
    call: (base, method, path, callOptions) =>
      request(`${urls[base]}${path}`, method, callOptions) as never,
    control: (method, path, body) =>
      request(
        `${urls.control}${path}`,
        method,
        body !== undefined ? { body } : method === 'GET' ? {} : { body: {} },
      ) as never,
    async users(...names) {
      const seeded = await test.control<{ users: Record<string, { id: string; token: string }> }>(
        'POST',
        '/control/seed',
        { users: names.map((username) => ({ username, password: PASSWORD, sign_in: true })) },
      );
      if (seeded.status !== 200) throw new Error(`Seeding failed: ${JSON.stringify(seeded.body)}`);
      return seeded.body.users;
    },
    reset: () => resetService(service.ctx, allAreas),
    close: () => service.close(),
  };
  return test;
}

/** A realtime client that keeps every event it receives. */
export class SocketClient {
  readonly events: Array<{ type: string; payload?: any; [key: string]: unknown }> = [];
  private waiters: Array<() => void> = [];

  private constructor(readonly socket: WebSocket) {
    socket.on('message', (data) => {
      this.events.push(JSON.parse(data.toString()));
      for (const wake of this.waiters.splice(0)) wake();
    });
  }

  static open(service: RunningService, token: string): Promise<SocketClient> {
    return new Promise((resolve, reject) => {
      const socket = new WebSocket(`${service.urls.ws}?token=${token}`);
      socket.once('open', () => resolve(new SocketClient(socket)));
      socket.once('unexpected-response', (_request, response) =>
        reject(new Error(`HTTP ${response.statusCode}`)),
      );
      socket.once('error', reject);
    });
  }

  send(message: unknown): void {
    this.socket.send(typeof message === 'string' ? message : JSON.stringify(message));
  }

  /** Waits for an event of this type that matches, failing after a while. */
  async next(type: string, match: (event: any) => boolean = () => true, timeoutMs = 2000) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      const found = this.events.find((event) => event.type === type && match(event));
      if (found) {
        this.events.splice(this.events.indexOf(found), 1);
        return found;
      }
      const left = deadline - Date.now();
      if (left <= 0)
        throw new Error(`No "${type}" event arrived; got ${JSON.stringify(this.events)}`);
      await new Promise<void>((resolve) => {
        const timer = setTimeout(resolve, left);
        this.waiters.push(() => {
          clearTimeout(timer);
          resolve();
        });
      });
    }
  }

  close(): Promise<void> {
    return new Promise((resolve) => {
      if (this.socket.readyState === WebSocket.CLOSED) return resolve();
      this.socket.once('close', () => resolve());
      this.socket.close();
    });
  }
}

export const sleep = (ms: number): Promise<void> =>
  new Promise((resolve) => setTimeout(resolve, ms));

/** Waits until a condition holds (for effects that follow a socket close). */
export async function eventually(
  check: () => boolean | Promise<boolean>,
  timeoutMs = 2000,
): Promise<void> {
  const deadline = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > deadline) throw new Error('The condition did not become true in time.');
    await sleep(20);
  }
}

export type TestUser = { id: string; token: string };

/**
 * Acme, owned by amina with these members, and Elsewhere, owned by zawadi; everyone is signed in.
 */
export async function seedAcme<M extends string>(service: TestService, members: readonly M[]) {
  const users = (await service.users('amina', ...members, 'zawadi')) as Record<
    'amina' | 'zawadi' | M,
    TestUser
  >;
  const seeded = await service.control('POST', '/control/seed', {
    orgs: [
      { name: 'Acme', owner: 'amina', members: members.map((username) => ({ username })) },
      { name: 'Elsewhere', owner: 'zawadi' },
    ],
  });
  return {
    ...users,
    orgId: seeded.body.orgs.acme.id as string,
    otherOrgId: seeded.body.orgs.elsewhere.id as string,
  };
}

/**
 * Calls an area's paths of one organisation (`base` names the service's address, `prefix` comes
 * before the organisation's id); with `expected` the answer's status is checked.
 */
export function orgCaller(service: () => TestService, base: string, prefix: string) {
  return async (
    orgId: string,
    user: TestUser,
    method: string,
    path: string,
    body?: unknown,
    expected?: number,
  ): Promise<Answer<any>> => {
    const answer = await service().call(base, method, `${prefix}/${orgId}${path}`, {
      token: user.token,
      ...(body !== undefined ? { body } : {}),
    });
    if (expected !== undefined) {
      assert.equal(answer.status, expected, `${method} ${path}: ${JSON.stringify(answer.body)}`);
    }
    return answer;
  };
}
