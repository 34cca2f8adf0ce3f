import type { FastifyInstance, FastifyRequest } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { conflict, forbidden, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { currentUser } from '../../core/http.ts';
import { requireApp } from './catalogue.ts';
import {
  apps,
  catalogueView,
  currentVersion,
  developers,
  submissions,
  versions,
  type AppStatus,
  type SubmissionRecord,
} from './records.ts';

// Platform administration: every app and developer, and the review queue.

const AWAITING_REVIEW = ['auto_passed', 'in_review'];

function requirePlatformAdmin(request: FastifyRequest): void {
  if (!currentUser(request).is_platform_admin) {
    throw forbidden('Only platform administrators can do this.');
  }
}

function requireSubmission(ctx: ServiceContext, id: string): SubmissionRecord {
  const submission = submissions(ctx).require(id, 'No submission has this id.');
  if (!AWAITING_REVIEW.includes(submission.status)) {
    throw conflict(
      `This submission is ${submission.status.replace('_', ' ')} and awaits no review.`,
    );
  }
  return submission;
}

export function adminRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  // Registered in its own plugin, so this guards the administration routes only.
  app.addHook('preHandler', async (request) => requirePlatformAdmin(request));

  app.get('/admin/apps', async () =>
    apps(ctx)
      .all()
      .sort((a, b) => a.name.localeCompare(b.name))
      .map((found) => ({ ...catalogueView(ctx, found), manifest: found.manifest })),
  );

  const moveApp =
    (from: AppStatus, to: AppStatus) =>
    async (request: FastifyRequest<{ Params: { appId: string } }>) => {
      const found = requireApp(ctx, request.params.appId);
      if (found.status !== from) throw conflict(`"${found.name}" is ${found.status}, not ${from}.`);
      return catalogueView(
        ctx,
        apps(ctx).update(found.id, { status: to, updated_at: ctx.clock.iso() }),
      );
    };
  app.post('/admin/apps/:appId/suspend', moveApp('published', 'suspended'));
  app.post('/admin/apps/:appId/unsuspend', moveApp('suspended', 'published'));

  app.get('/admin/developers', async () =>
    developers(ctx)
      .all()
      .sort((a, b) => a.registered_at.localeCompare(b.registered_at)),
  );

  const moveDeveloper =
    (from: 'active' | 'suspended', to: 'active' | 'suspended') =>
    async (request: FastifyRequest<{ Params: { developerId: string } }>) => {
      const developer = developers(ctx).require(
        request.params.developerId,
        'No developer has this id.',
      );
      if (developer.status !== from)
        throw conflict(`This developer is already ${developer.status}.`);
      return developers(ctx).update(developer.id, { status: to });
    };
  app.post('/admin/developers/:developerId/suspend', moveDeveloper('active', 'suspended'));
  app.post('/admin/developers/:developerId/unsuspend', moveDeveloper('suspended', 'active'));

  app.get('/admin/submissions', async (request) => {
    const query = parseInput(z.object({ status: z.string().optional() }), request.query, 'query');
    const status =
      query.status === 'all'
        ? undefined
        : query.status
          ? query.status
          : { in: AWAITING_REVIEW as SubmissionRecord['status'][] };
    return submissions(ctx).where(
      status === undefined ? {} : { status: status as SubmissionRecord['status'] },
      { orderBy: ['submitted_at'] },
    );
  });

  app.post<{ Params: { submissionId: string } }>(
    '/admin/submissions/:submissionId/approve',
    async (request) => {
      const submission = requireSubmission(ctx, request.params.submissionId);
      const found = requireApp(ctx, submission.app_id);
      const version = versions(ctx).require(
        submission.version_id,
        'The submitted version no longer exists.',
      );
      const now = ctx.clock.iso();
      const previous = currentVersion(ctx, found.id);
      return ctx.store.transaction(() => {
        if (previous) versions(ctx).update(previous.id, { is_current: false });
        versions(ctx).update(version.id, { is_current: true });
        apps(ctx).update(found.id, {
          version: version.version,
          status: found.status === 'suspended' ? 'suspended' : 'published',
          updated_at: now,
        });
        return submissions(ctx).update(submission.id, { status: 'approved', reviewed_at: now });
      });
    },
  );

  app.post<{ Params: { submissionId: string } }>(
    '/admin/submissions/:submissionId/reject',
    async (request) => {
      const body = parseInput(z.object({ notes: field.text(5000) }), request.body);
      const submission = requireSubmission(ctx, request.params.submissionId);
      const found = requireApp(ctx, submission.app_id);
      const now = ctx.clock.iso();
      return ctx.store.transaction(() => {
        if (found.status === 'in_review' && !currentVersion(ctx, found.id)) {
          apps(ctx).update(found.id, { status: 'draft', updated_at: now });
        }
        return submissions(ctx).update(submission.id, {
          status: 'rejected',
          reviewer_notes: body.notes,
          reviewed_at: now,
        });
      });
    },
  );
}
