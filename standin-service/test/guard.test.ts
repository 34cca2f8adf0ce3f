import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import type { FastifyInstance } from 'fastify';
import { allAreas } from '../src/areas/index.ts';
import { currentMembership, inOrg } from '../src/core/access.ts';
import type { Area, RegisteredRoute } from '../src/core/context.ts';
import { startService } from '../src/app.ts';
import { startTestService, type TestService } from './helpers.ts';

// A module area of the kind the business modules add: permission keys declared on the routes.
const fleetProbe: Area = {
  name: 'fleet-probe',
  routes: {
    api(app: FastifyInstance) {
      app.get('/fleet/orgs/:orgId/probe', inOrg('fleet.vehicles.read'), async (request) => ({
        role: currentMembership(request).role,
      }));
      app.post('/fleet/orgs/:orgId/probe', inOrg('fleet.vehicles.write'), async () => ({}));
    },
  },
};

let service: TestService;
before(async () => {
  service = await startTestService({ areas: [...allAreas, fleetProbe] });
});
after(() => service.close());

const PUBLIC_ROUTES = [
  'api GET /api/v1/plugins/:slug/:version/bundle.js',
  // Map tiles are pictures the map asks for without a token.
  'api GET /api/v1/tiles/:z/:x/:file',
  'api POST /api/v1/auth/forgot-password',
  'api POST /api/v1/auth/login',
  'api POST /api/v1/auth/register',
  'api POST /api/v1/auth/resend-otp',
  'api POST /api/v1/auth/reset-password',
  'api POST /api/v1/auth/verify-account',
  'media GET /api/v1/media/downloads/:secret',
  'media PUT /api/v1/media/uploads/:secret',
  'ws GET /ws',
];

interface Fixture {
  orgId: string;
  appId: string;
  alice: { id: string; token: string };
  bob: { id: string; token: string };
  carol: { id: string; token: string };
}

async function fixture(): Promise<Fixture> {
  service.reset();
  const { alice, bob, carol } = await service.users('alice', 'bob', 'carol');
  const seeded = await service.control('POST', '/control/seed', {
    orgs: [
      { name: 'Sweep Org', owner: 'alice', members: [{ username: 'bob', role: 'member' }] },
      { name: 'Other Org', owner: 'carol', members: [] },
    ],
  });
  const orgId: string = seeded.body.orgs['sweep-org'].id;
  const asAlice = { token: alice!.token };
  const registered = await service.api('POST', '/developer/register', {
    ...asAlice,
    body: { org_id: orgId, contact_email: 'dev@sweep.test' },
  });
  assert.equal(registered.status, 201);
  const created = await service.api('POST', '/developer/apps', {
    ...asAlice,
    body: {
      org_id: orgId,
      name: 'Sweep',
      slug: 'sweep',
      category: 'custom',
      description: 'An app to sweep',
    },
  });
  assert.equal(created.status, 201);
  return { orgId, appId: created.body.id, alice: alice!, bob: bob!, carol: carol! };
}

/** The route's address with its parameters filled in, and a body that names the organisation. */
function requestFor(route: RegisteredRoute, data: Fixture) {
  const values: Record<string, string> = {
    orgId: data.orgId,
    appId: data.appId,
    userId: data.alice.id,
  };
  const path = route.url.replace(/:([A-Za-z]+)/g, (_match, name: string) => values[name] ?? 'x');
  const query = route.org?.from === 'query' ? `?org_id=${data.orgId}` : '';
  const port = service.service.ports[route.service];
  const hasBody = route.method !== 'GET' && route.method !== 'DELETE';
  return {
    url: `http://127.0.0.1:${port}${path}${query}`,
    init: (token?: string): RequestInit => ({
      method: route.method,
      headers: {
        ...(token ? { Authorization: `Bearer ${token}` } : {}),
        ...(hasBody ? { 'Content-Type': 'application/json' } : {}),
      },
      ...(hasBody ? { body: JSON.stringify({ org_id: data.orgId }) } : {}),
    }),
  };
}

const label = (route: RegisteredRoute) => `${route.service} ${route.method} ${route.url}`;

describe('route sweep', () => {
  test('every route needs a token, every organisation route its membership and permission', async () => {
    const data = await fixture();
    const routes = service.service.ctx.routes;
    assert.deepEqual(
      routes
        .filter((route) => route.public)
        .map(label)
        .sort(),
      PUBLIC_ROUTES,
      'the routes that answer without a token',
    );
    const problems: string[] = [];
    const guarded = routes.filter((route) => route.org !== null);
    assert.ok(guarded.length >= 30, `only ${guarded.length} organisation routes were found`);
    for (const route of routes) {
      if (route.public) continue;
      const { url, init } = requestFor(route, data);
      const anonymous = await fetch(url, init());
      if (anonymous.status !== 401)
        problems.push(`${label(route)} without a token: ${anonymous.status}`);
      if (!route.org) continue;
      const outsider = await fetch(url, init(data.carol.token));
      if (outsider.status !== 403) {
        problems.push(
          `${label(route)} as an outsider: ${outsider.status} ${await outsider.text()}`,
        );
      }
      if (route.org.need === 'member') continue;
      const member = await fetch(url, init(data.bob.token));
      if (member.status !== 403) {
        problems.push(
          `${label(route)} without "${route.org.need}": ${member.status} ${await member.text()}`,
        );
      }
    }
    assert.deepEqual(problems, []);
  });

  test('a permission given through a role opens a module route; admins hold it without one', async () => {
    const { orgId, alice, bob, carol } = await fixture();
    const vehicles = (token: string) => service.api('GET', `/fleet/orgs/${orgId}/probe`, { token });
    assert.equal((await vehicles(bob.token)).status, 403);
    assert.match((await vehicles(bob.token)).body.error, /fleet\.vehicles\.read/);
    assert.equal((await vehicles(carol.token)).status, 403);
    assert.deepEqual((await vehicles(alice.token)).body, { role: 'admin' });

    const asAlice = { token: alice.token };
    const role = await service.api('POST', `/orgs/${orgId}/roles`, {
      ...asAlice,
      body: { name: 'Dispatcher' },
    });
    const granted = await service.api('PUT', `/orgs/${orgId}/roles/${role.body.id}/permissions`, {
      ...asAlice,
      body: { permission_ids: ['fleet.vehicles.read', 'hr.leave.approve', 'payroll.runs.approve'] },
    });
    assert.equal(granted.status, 204, JSON.stringify(granted.body));
    await service.api('PUT', `/orgs/${orgId}/members/${bob.id}/roles`, {
      ...asAlice,
      body: { role_ids: [role.body.id] },
    });
    assert.deepEqual((await vehicles(bob.token)).body, { role: 'member' });
    const write = await service.api('POST', `/fleet/orgs/${orgId}/probe`, {
      token: bob.token,
      body: {},
    });
    assert.equal(write.status, 403);
    assert.equal(
      (await service.api('GET', `/fleet/orgs/not-an-org/probe`, { token: bob.token })).status,
      404,
    );

    const catalogue = await service.api('GET', `/orgs/${orgId}/permissions`, { token: bob.token });
    const modules = catalogue.body.map((group: { module: string }) => group.module);
    for (const module of [
      'org',
      'analytics',
      'helpdesk',
      'pos',
      'hr',
      'payroll',
      'fleet',
      'contracts',
      'sanarel',
    ]) {
      assert.ok(modules.includes(module), `the catalogue has no ${module} permissions`);
    }
    const catalogueSize = catalogue.body.reduce(
      (sum: number, group: { permissions: unknown[] }) => sum + group.permissions.length,
      0,
    );
    const roles = await service.api('GET', `/orgs/${orgId}/roles`, asAlice);
    const administrator = roles.body.find(
      (found: { name: string }) => found.name === 'Administrator',
    );
    assert.equal(administrator.permission_count, catalogueSize, 'the Administrator role holds all');
    await service.api('PUT', `/orgs/${orgId}/members/${bob.id}/roles`, {
      ...asAlice,
      body: { role_ids: [administrator.id] },
    });
    const asAdministrator = await service.api('POST', `/fleet/orgs/${orgId}/probe`, {
      token: bob.token,
      body: {},
    });
    assert.equal(asAdministrator.status, 200);
    const fleet = catalogue.body.find((group: { module: string }) => group.module === 'fleet');
    assert.ok(
      fleet.permissions.some(
        (entry: { id: string; label: string }) =>
          entry.id === 'fleet.vehicles.read' && entry.label === 'View Vehicles',
      ),
    );
  });

  test('a route under an organisation that declares no access, or an unknown permission, stops the start', async () => {
    const settings = {
      host: '127.0.0.1' as const,
      ports: { api: 0, ws: 0, media: 0, presence: 0, remote: 0, pos: 0, vfd: 0, control: 0 },
    };
    const forgetful: Area = {
      name: 'forgetful',
      routes: { pos: (app) => void app.get('/orgs/:orgId/sales', async () => []) },
    };
    await assert.rejects(
      startService({ settings, areas: [...allAreas, forgetful] }),
      /declares no access/,
    );
    const misspelt: Area = {
      name: 'misspelt',
      routes: {
        pos: (app) => void app.get('/orgs/:orgId/sales', inOrg('pos.sale.read'), async () => []),
      },
    };
    await assert.rejects(
      startService({ settings, areas: [...allAreas, misspelt] }),
      /no catalogue holds/,
    );
  });
});
