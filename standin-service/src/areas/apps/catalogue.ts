import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { HttpError, conflict, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import { userRecords } from '../../core/users.ts';
import { inOrg } from '../../core/access.ts';
import {
  CATEGORIES,
  apps,
  catalogueView,
  hostedBundles,
  installedView,
  installs,
  reviews,
  usage,
  type AppRecord,
  type ReviewRecord,
} from './records.ts';

// Browsing and installing apps, reviews, usage counts and the public plugin bundles.

const SearchQuery = z
  .object({ q: z.string().optional(), category: z.string().optional() })
  .extend(field.pageQuery(20, 100).shape);
const InstallBody = z.object({
  org_id: field.id(),
  config: z.record(z.string(), z.unknown()).optional(),
});
const ReviewBody = z.object({
  org_id: field.id(),
  rating: z
    .number()
    .int('must be a whole number')
    .min(1, 'must be from 1 to 5')
    .max(5, 'must be from 1 to 5'),
  review_text: field.clearableText(5000),
});
const UsageBody = z.object({ app_slug: field.text(100) });

export function requireApp(ctx: ServiceContext, appId: string): AppRecord {
  return apps(ctx).require(appId, 'No app has this id.');
}

function reviewView(ctx: ServiceContext, review: ReviewRecord) {
  const user = userRecords(ctx.store).get(review.user_id);
  return {
    ...review,
    display_name: user?.display_name ?? null,
    username: user?.username ?? null,
  };
}

export function catalogueRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get('/apps', async (request) => {
    const query = parseInput(SearchQuery, request.query, 'query');
    const term = (query.q ?? '').trim().toLowerCase();
    const category = query.category && query.category !== 'all' ? query.category : null;
    if (category && !(CATEGORIES as readonly string[]).includes(category)) {
      throw new HttpError(400, `There is no app category "${category}".`);
    }
    const page = query.page;
    const perPage = query.per_page;
    const matching = apps(ctx)
      .where({ status: 'published' })
      .filter(
        (candidate) =>
          (!category || candidate.category === category) &&
          (!term ||
            [candidate.name, candidate.description, candidate.slug].some((value) =>
              value.toLowerCase().includes(term),
            )),
      )
      .sort((a, b) => Number(b.built_in) - Number(a.built_in) || a.name.localeCompare(b.name));
    return {
      apps: matching
        .slice((page - 1) * perPage, page * perPage)
        .map((found) => catalogueView(ctx, found)),
      total: matching.length,
      page,
      per_page: perPage,
    };
  });

  app.get<{ Params: { appId: string } }>('/apps/:appId', async (request) =>
    catalogueView(ctx, requireApp(ctx, request.params.appId)),
  );

  app.post<{ Params: { appId: string } }>(
    '/apps/:appId/install',
    inOrg('admin', { from: 'body' }),
    async (request, reply) => {
      const user = currentUser(request);
      const body = parseInput(InstallBody, request.body);
      const found = requireApp(ctx, request.params.appId);
      if (found.status !== 'published') {
        throw conflict(
          `"${found.name}" is not available for installation (it is ${found.status}).`,
        );
      }
      if (installs(ctx).get(`${found.id}:${body.org_id}`)) {
        throw conflict(`"${found.name}" is already installed in this organization.`);
      }
      const install = installs(ctx).insert({
        id: `${found.id}:${body.org_id}`,
        app_id: found.id,
        org_id: body.org_id,
        config: body.config ?? {},
        installed_by: user.id,
        installed_at: ctx.clock.iso(),
      });
      return reply.code(201).send(installedView(ctx, found, install));
    },
  );

  app.delete<{ Params: { appId: string; orgId: string } }>(
    '/apps/:appId/uninstall/:orgId',
    inOrg('admin'),
    async (request, reply) => {
      const { appId, orgId } = request.params;
      const found = requireApp(ctx, appId);
      if (!installs(ctx).delete(`${found.id}:${orgId}`)) {
        throw notFound(`"${found.name}" is not installed in this organization.`);
      }
      return reply.code(204).send();
    },
  );

  app.get<{ Params: { orgId: string } }>('/orgs/:orgId/apps', inOrg('member'), async (request) =>
    installs(ctx)
      .where({ org_id: request.params.orgId }, { orderBy: ['installed_at'] })
      .flatMap((install) => {
        const found = apps(ctx).get(install.app_id);
        // A suspended or deprecated app stays installed but is no longer offered to load.
        return found && found.status === 'published' ? [installedView(ctx, found, install)] : [];
      }),
  );

  app.get<{ Params: { appId: string } }>('/apps/:appId/reviews', async (request) => {
    requireApp(ctx, request.params.appId);
    return reviews(ctx)
      .where({ app_id: request.params.appId }, { orderBy: [['updated_at', 'desc']] })
      .map((review) => reviewView(ctx, review));
  });

  app.post<{ Params: { appId: string } }>(
    '/apps/:appId/reviews',
    inOrg('member', { from: 'body' }),
    async (request, reply) => {
      const user = currentUser(request);
      const body = parseInput(ReviewBody, request.body);
      const found = requireApp(ctx, request.params.appId);
      if (!installs(ctx).get(`${found.id}:${body.org_id}`)) {
        throw conflict('Install the app in your organization before reviewing it.');
      }
      const id = `${found.id}:${user.id}`;
      const now = ctx.clock.iso();
      const review = reviews(ctx).put({
        id,
        app_id: found.id,
        org_id: body.org_id,
        user_id: user.id,
        rating: body.rating,
        review_text: body.review_text || null,
        created_at: reviews(ctx).get(id)?.created_at ?? now,
        updated_at: now,
      });
      return reply.code(201).send(reviewView(ctx, review));
    },
  );

  app.get('/app-usage', async (request) => {
    const user = currentUser(request);
    return usage(ctx)
      .where({ user_id: user.id })
      .map(({ app_slug, open_count, last_used }) => ({ app_slug, open_count, last_used }));
  });

  app.post('/app-usage', async (request, reply) => {
    const user = currentUser(request);
    const body = parseInput(UsageBody, request.body);
    const id = `${user.id}:${body.app_slug}`;
    const previous = usage(ctx).get(id);
    usage(ctx).put({
      id,
      user_id: user.id,
      app_slug: body.app_slug,
      open_count: (previous?.open_count ?? 0) + 1,
      last_used: ctx.clock.iso(),
    });
    return reply.code(204).send();
  });

  // Plugin bundles are fetched by the desktop host without a token.
  app.get<{ Params: { slug: string; version: string } }>(
    '/plugins/:slug/:version/bundle.js',
    { config: { public: true } },
    async (request, reply) => {
      const bundle = hostedBundles(ctx).get(`${request.params.slug}@${request.params.version}`);
      const bytes = bundle ? ctx.store.blobs.get(`bundle:${bundle.id}`) : undefined;
      if (!bundle || !bytes) throw notFound('No plugin bundle is published for this app version.');
      return reply
        .header('Content-Type', 'text/javascript; charset=utf-8')
        .header('X-Content-Integrity', bundle.integrity)
        .send(bytes);
    },
  );
}
