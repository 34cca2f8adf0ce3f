import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentMembership, inOrg } from '../../core/access.ts';
import { requireApp } from './catalogue.ts';
import {
  CATEGORIES,
  INTEGRITY_PATTERN,
  SCOPES,
  apps,
  developerAppView,
  developers,
  hostedBundles,
  submissions,
  versions,
  type AppRecord,
  type AutoCheckResult,
  type DeveloperRecord,
  type SubmissionRecord,
  type VersionRecord,
} from './records.ts';

// The developer portal: organisations registered as developers publish apps and versions and
// submit them for review.

const manifestSchema = z.record(z.string(), z.unknown(), { error: 'must be a JSON object' });
const scopes = z.array(field.oneOf(SCOPES), { error: 'must be a list of scopes' });

const RegisterBody = z.object({
  org_id: field.id(),
  contact_email: field.email(),
  website_url: field.httpUrl().optional(),
  description: field.optionalText(2000),
});
const UpdateProfileBody = z.object({
  org_id: field.id(),
  contact_email: field.email().optional(),
  website_url: field.httpUrl().nullable().optional(),
  description: field.clearableText(2000),
});
const CreateAppBody = z.object({
  org_id: field.id(),
  name: field.text(100),
  slug: z
    .string()
    .trim()
    .min(2, 'must be at least 2 characters long')
    .max(60, 'must be at most 60 characters long')
    .regex(/^[a-z0-9][a-z0-9-]*$/, 'may hold only lower-case letters, digits and hyphens'),
  category: field.oneOf(CATEGORIES),
  description: field.text(300),
  long_description: field.optionalText(10000),
  icon_url: field.httpUrl().optional(),
  homepage_url: field.httpUrl().optional(),
  support_url: field.httpUrl().optional(),
  permissions: scopes.optional(),
  manifest: manifestSchema.optional(),
  requires_org: z.boolean().optional(),
});
const UpdateAppBody = z.object({
  org_id: field.id(),
  name: field.text(100).optional(),
  description: field.text(300).optional(),
  long_description: field.clearableText(10000),
  icon_url: field.httpUrl().nullable().optional(),
  homepage_url: field.httpUrl().nullable().optional(),
  support_url: field.httpUrl().nullable().optional(),
  permissions: scopes.optional(),
  manifest: manifestSchema.optional(),
});
const CreateVersionBody = z.object({
  version: z
    .string()
    .trim()
    .regex(/^\d+\.\d+\.\d+$/, 'must be a version number such as 1.2.0'),
  changelog: field.optionalText(5000),
  manifest: manifestSchema.optional(),
  bundle_url: field.httpUrl(),
});
const SubmitBody = z.object({ org_id: field.id(), version_id: field.id() });
const OrgQuery = z.object({ org_id: field.id() });

export function requireDeveloper(
  ctx: ServiceContext,
  orgId: string,
  options: { write?: boolean } = {},
): DeveloperRecord {
  const developer = developers(ctx).get(orgId);
  if (!developer) throw notFound('This organization is not registered as a developer.');
  if (options.write && developer.status !== 'active') {
    throw forbidden('This developer account is suspended; its apps cannot be changed.');
  }
  return developer;
}

/** The app, when the caller's organisation develops it. */
function requireOwnApp(ctx: ServiceContext, appId: string, orgId: string): AppRecord {
  const found = requireApp(ctx, appId);
  if (found.developer_org_id !== orgId)
    throw notFound('Your organization has no app with this id.');
  return found;
}

/** What a reviewer would look at first; the results travel with the submission. */
export function autoCheck(app: AppRecord, version: VersionRecord): AutoCheckResult[] {
  const manifest = { ...app.manifest, ...version.manifest };
  const ui = manifest.ui as { tab_key?: unknown } | undefined;
  const results: AutoCheckResult[] = [
    {
      check: 'Version number',
      passed: /^\d+\.\d+\.\d+$/.test(version.version),
      detail: `Version ${version.version}`,
    },
    {
      check: 'Bundle address',
      passed: !!version.bundle_url && /^https?:\/\//.test(version.bundle_url),
      detail: version.bundle_url ?? 'No bundle address',
    },
    {
      check: 'Bundle integrity',
      passed: !!version.bundle_integrity && INTEGRITY_PATTERN.test(version.bundle_integrity),
      detail: version.bundle_integrity
        ? `Digest ${version.bundle_integrity}`
        : 'No SHA-256 digest: host the bundle here or give "bundle_integrity" in the manifest',
    },
    {
      check: 'Tab',
      passed: typeof ui?.tab_key === 'string' && ui.tab_key.trim() !== '',
      detail:
        typeof ui?.tab_key === 'string'
          ? `Tab key ${ui.tab_key}`
          : 'The manifest has no ui.tab_key',
    },
    {
      check: 'Permissions',
      passed: app.permissions.every((scope) => (SCOPES as readonly string[]).includes(scope)),
      detail: app.permissions.length ? app.permissions.join(', ') : 'No permissions requested',
    },
    {
      check: 'Description',
      passed: app.description.trim().length >= 10,
      detail: `${app.description.trim().length} characters`,
    },
  ];
  return results;
}

function appWithHistory(ctx: ServiceContext, found: AppRecord) {
  return {
    ...developerAppView(ctx, found),
    versions: versions(ctx).where({ app_id: found.id }, { orderBy: [['created_at', 'desc']] }),
    submissions: submissions(ctx).where(
      { app_id: found.id },
      { orderBy: [['submitted_at', 'desc']] },
    ),
  };
}

export function developerRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const memberOfBody = inOrg('member', { from: 'body' });
  const memberOfQuery = inOrg('member', { from: 'query' });
  const adminOfBody = inOrg('admin', { from: 'body' });
  // A version belongs to the organisation that develops its app.
  const developerOfApp = inOrg('member', {
    from: (request) => {
      const { appId } = request.params as { appId: string };
      const found = requireApp(ctx, appId);
      if (!found.developer_org_id)
        throw forbidden('Built-in apps are not managed through the portal.');
      return found.developer_org_id;
    },
  });

  app.post('/developer/register', adminOfBody, async (request, reply) => {
    const body = parseInput(RegisterBody, request.body);
    if (developers(ctx).get(body.org_id)) {
      throw conflict('This organization is already registered as a developer.');
    }
    const developer = developers(ctx).insert({
      id: body.org_id,
      org_id: body.org_id,
      contact_email: body.contact_email,
      website_url: body.website_url ?? null,
      description: body.description || null,
      status: 'active',
      registered_at: ctx.clock.iso(),
    });
    return reply.code(201).send(developer);
  });

  app.get('/developer/profile', memberOfQuery, async (request) => {
    const query = parseInput(OrgQuery, request.query, 'query');
    return requireDeveloper(ctx, query.org_id);
  });

  app.put('/developer/profile', adminOfBody, async (request) => {
    const body = parseInput(UpdateProfileBody, request.body);
    const developer = requireDeveloper(ctx, body.org_id);
    const patch: Partial<DeveloperRecord> = {};
    if (body.contact_email !== undefined) patch.contact_email = body.contact_email;
    if (body.website_url !== undefined) patch.website_url = body.website_url;
    if (body.description !== undefined) patch.description = body.description || null;
    return developers(ctx).update(developer.id, patch);
  });

  app.post('/developer/apps', memberOfBody, async (request, reply) => {
    const body = parseInput(CreateAppBody, request.body);
    requireDeveloper(ctx, body.org_id, { write: true });
    if (apps(ctx).first({ slug: body.slug })) {
      throw conflict(`The slug "${body.slug}" is already used by another app.`);
    }
    const now = ctx.clock.iso();
    const created = apps(ctx).insert({
      id: ctx.store.newId(),
      slug: body.slug,
      name: body.name,
      description: body.description,
      long_description: body.long_description || null,
      category: body.category,
      icon_url: body.icon_url ?? null,
      homepage_url: body.homepage_url ?? null,
      support_url: body.support_url ?? null,
      version: null,
      permissions: [...new Set(body.permissions ?? [])],
      requires_org: body.requires_org ?? true,
      manifest: body.manifest ?? {},
      status: 'draft',
      developer_org_id: body.org_id,
      built_in: false,
      created_at: now,
      updated_at: now,
    });
    return reply.code(201).send(developerAppView(ctx, created));
  });

  app.get('/developer/apps', memberOfQuery, async (request) => {
    const query = parseInput(OrgQuery, request.query, 'query');
    requireDeveloper(ctx, query.org_id);
    return apps(ctx)
      .where({ developer_org_id: query.org_id }, { orderBy: ['created_at'] })
      .map((found) => developerAppView(ctx, found));
  });

  app.get<{ Params: { appId: string } }>(
    '/developer/apps/:appId',
    memberOfQuery,
    async (request) => {
      const query = parseInput(OrgQuery, request.query, 'query');
      requireDeveloper(ctx, query.org_id);
      return appWithHistory(ctx, requireOwnApp(ctx, request.params.appId, query.org_id));
    },
  );

  app.put<{ Params: { appId: string } }>(
    '/developer/apps/:appId',
    memberOfBody,
    async (request) => {
      const body = parseInput(UpdateAppBody, request.body);
      requireDeveloper(ctx, body.org_id, { write: true });
      const found = requireOwnApp(ctx, request.params.appId, body.org_id);
      const patch: Partial<AppRecord> = { updated_at: ctx.clock.iso() };
      if (body.name !== undefined) patch.name = body.name;
      if (body.description !== undefined) patch.description = body.description;
      if (body.long_description !== undefined)
        patch.long_description = body.long_description || null;
      if (body.icon_url !== undefined) patch.icon_url = body.icon_url;
      if (body.homepage_url !== undefined) patch.homepage_url = body.homepage_url;
      if (body.support_url !== undefined) patch.support_url = body.support_url;
      if (body.permissions !== undefined) patch.permissions = [...new Set(body.permissions)];
      if (body.manifest !== undefined) patch.manifest = body.manifest;
      return developerAppView(ctx, apps(ctx).update(found.id, patch));
    },
  );

  app.delete<{ Params: { appId: string } }>(
    '/developer/apps/:appId',
    memberOfQuery,
    async (request, reply) => {
      const query = parseInput(OrgQuery, request.query, 'query');
      requireDeveloper(ctx, query.org_id, { write: true });
      const found = requireOwnApp(ctx, request.params.appId, query.org_id);
      apps(ctx).update(found.id, { status: 'deprecated', updated_at: ctx.clock.iso() });
      return reply.code(204).send();
    },
  );

  app.post<{ Params: { appId: string } }>(
    '/developer/apps/:appId/versions',
    developerOfApp,
    async (request, reply) => {
      const body = parseInput(CreateVersionBody, request.body);
      const found = requireApp(ctx, request.params.appId);
      requireDeveloper(ctx, currentMembership(request).org_id, { write: true });
      if (versions(ctx).first({ app_id: found.id, version: body.version })) {
        throw conflict(`Version ${body.version} of this app already exists.`);
      }
      const manifest = body.manifest ?? {};
      const hosted = hostedBundles(ctx).get(`${found.slug}@${body.version}`);
      const declared =
        typeof manifest.bundle_integrity === 'string' ? manifest.bundle_integrity : null;
      if (declared !== null && !INTEGRITY_PATTERN.test(declared)) {
        throw badRequest(
          'The manifest\'s "bundle_integrity" must look like "sha256-" followed by a base64 digest.',
        );
      }
      const created = versions(ctx).insert({
        id: ctx.store.newId(),
        app_id: found.id,
        version: body.version,
        changelog: body.changelog || null,
        manifest,
        bundle_url: body.bundle_url,
        // A bundle this service hosts has a digest it computed itself; it wins over a declared one.
        bundle_integrity:
          hosted && body.bundle_url.endsWith(`/${found.slug}/${body.version}/bundle.js`)
            ? hosted.integrity
            : declared,
        is_current: false,
        created_at: ctx.clock.iso(),
      });
      return reply.code(201).send(created);
    },
  );

  app.post<{ Params: { appId: string } }>(
    '/developer/apps/:appId/submit',
    memberOfBody,
    async (request, reply) => {
      const body = parseInput(SubmitBody, request.body);
      requireDeveloper(ctx, body.org_id, { write: true });
      const found = requireOwnApp(ctx, request.params.appId, body.org_id);
      const version = versions(ctx).get(body.version_id);
      if (!version || version.app_id !== found.id)
        throw notFound('This app has no version with this id.');
      const earlier = submissions(ctx).where({ app_id: found.id });
      const open = earlier.find(
        (submission) =>
          submission.version_id === version.id &&
          ['pending', 'auto_checking', 'auto_passed', 'in_review', 'approved'].includes(
            submission.status,
          ),
      );
      if (open) throw conflict(`This version was already submitted (status ${open.status}).`);
      const results = autoCheck(found, version);
      const submission = ctx.store.transaction(() => {
        const created: SubmissionRecord = submissions(ctx).insert({
          id: ctx.store.newId(),
          app_id: found.id,
          version_id: version.id,
          org_id: body.org_id,
          status: results.every((result) => result.passed) ? 'auto_passed' : 'auto_failed',
          auto_check_results: results,
          reviewer_notes: null,
          is_first_submission: earlier.length === 0,
          submitted_at: ctx.clock.iso(),
          reviewed_at: null,
        });
        if (created.status === 'auto_passed' && found.status === 'draft') {
          apps(ctx).update(found.id, { status: 'in_review', updated_at: created.submitted_at });
        }
        return created;
      });
      return reply.code(201).send(submission);
    },
  );
}
