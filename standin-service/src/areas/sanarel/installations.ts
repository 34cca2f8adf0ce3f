import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { calendarDay, dayAt } from '../../core/dates.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { confirmUpload, issueDownload, issueUpload, mediaFiles } from '../media/index.ts';
import { customerOf } from './customers.ts';
import { facilityOf, latitude, longitude } from './facilities.ts';
import { machineOf } from './machines.ts';
import {
  BASE,
  INSTALLATION_STATUSES,
  WARRANTY_STATUSES,
  customers,
  facilities,
  faults,
  machines,
  nameOf,
  ownRecord,
  trackings,
  withoutOrg,
  type IdParams,
  type OrgParams,
} from './records.ts';

// Installations: a machine at a facility for a customer, with its warranty, a written report
// and an attached report document (uploaded through a short-lived address).

export interface InstallationRecord {
  id: string;
  org_id: string;
  customer_id: string | null;
  machine_id: string;
  facility_id: string;
  latitude: number | null;
  longitude: number | null;
  installation_date: string | null;
  status: (typeof INSTALLATION_STATUSES)[number];
  department: string | null;
  warranty_status: (typeof WARRANTY_STATUSES)[number];
  warranty_start_date: string | null;
  warranty_end_date: string | null;
  warranty_period: number | null;
  report_text: string | null;
  document_media_id: string | null;
  document_name: string | null;
  created_by: string;
  created_at: string;
  updated_at: string;
}

export const installations = (ctx: ServiceContext) =>
  ctx.store.collection<InstallationRecord>('sanarel_installations', {
    indexes: [
      ['org_id', 'created_at'],
      ['org_id', 'facility_id'],
      ['org_id', 'machine_id'],
    ],
  });

/** What the installation documents may be, by extension, with the content types each may carry. */
export const DOCUMENT_TYPES: Record<string, readonly string[]> = {
  pdf: ['application/pdf'],
  doc: ['application/msword'],
  docx: ['application/vnd.openxmlformats-officedocument.wordprocessingml.document'],
  jpg: ['image/jpeg'],
  jpeg: ['image/jpeg'],
  png: ['image/png'],
};
export const MAX_DOCUMENT_BYTES = 10 * 1024 * 1024;
const UPLOAD_TTL_SECONDS = 10 * 60;

const InstallationBody = z.object({
  customer_id: field.blankless(field.id()),
  machine_id: field.id(),
  facility_id: field.id(),
  latitude: field.blankless(latitude()),
  longitude: field.blankless(longitude()),
  installation_date: field.blankless(calendarDay()),
  status: field.blankless(field.oneOf(INSTALLATION_STATUSES)),
  department: field.blankless(field.text(200)),
  warranty_status: field.blankless(field.oneOf(WARRANTY_STATUSES)),
  warranty_start_date: field.blankless(calendarDay()),
  warranty_period: field.blankless(
    z.coerce
      .number({ error: 'must be a number of months' })
      .int('must be a whole number of months')
      .min(0, 'must be 0 or more')
      .max(600, 'must be at most 600 months'),
  ),
  report_text: field.blankless(z.string().max(200_000, 'is too long')),
});
type InstallationInput = z.infer<typeof InstallationBody>;

const ListQuery = field.pageQuery(20, 100).extend({
  facility_id: field.optionalText(200),
  status: field.optionalText(40),
  warranty_status: field.optionalText(40),
  machine_id: field.optionalText(200),
});

/** A calendar day plus whole months, the day kept where the month allows it. */
export function addMonths(day: string, months: number): string {
  const [year, month, date] = day.split('-').map(Number) as [number, number, number];
  const target = new Date(Date.UTC(year, month - 1 + months, 1));
  const last = new Date(
    Date.UTC(target.getUTCFullYear(), target.getUTCMonth() + 1, 0),
  ).getUTCDate();
  target.setUTCDate(Math.min(date, last));
  return target.toISOString().slice(0, 10);
}

export function installationView(ctx: ServiceContext, record: InstallationRecord) {
  const orgId = record.org_id;
  const { document_media_id: media, created_by: _by, ...fields } = withoutOrg(record);
  return {
    ...fields,
    customer_name: nameOf(
      record.customer_id ? customers(ctx).get(record.customer_id) : undefined,
      orgId,
    ),
    machine_name: nameOf(machines(ctx).get(record.machine_id), orgId),
    facility_name: nameOf(facilities(ctx).get(record.facility_id), orgId),
    has_document: media !== null,
  };
}

/** The stored fields of valid input; refuses links to records of other organisations. */
function checkedFields(ctx: ServiceContext, orgId: string, body: InstallationInput) {
  if (body.customer_id) customerOf(ctx, orgId, body.customer_id, 'customer_id');
  machineOf(ctx, orgId, body.machine_id, 'machine_id');
  const facility = facilityOf(ctx, orgId, body.facility_id, 'facility_id');
  if ((body.latitude == null) !== (body.longitude == null)) {
    throw badRequest('Give both latitude and longitude, or neither.');
  }
  const start = body.warranty_start_date ?? null;
  const period = body.warranty_period ?? null;
  return {
    customer_id: body.customer_id ?? null,
    machine_id: body.machine_id,
    facility_id: body.facility_id,
    // Without its own position an installation stands where its facility does.
    latitude: body.latitude ?? facility.latitude,
    longitude: body.longitude ?? facility.longitude,
    installation_date: body.installation_date ?? null,
    status: body.status ?? 'OPERATIONAL',
    department: body.department ?? null,
    warranty_status: body.warranty_status ?? 'VALID',
    warranty_start_date: start,
    warranty_end_date: start && period !== null ? addMonths(start, period) : null,
    warranty_period: period,
    report_text: body.report_text ?? null,
  };
}

/**
 * Creates an installation from form values as POST /installations does (the same checks and
 * 400 answers), and answers it as the service shows it.
 */
export function createInstallation(
  ctx: ServiceContext,
  orgId: string,
  values: unknown,
  userId: string,
) {
  const body = parseInput(InstallationBody, values);
  const fields = checkedFields(ctx, orgId, body);
  const now = ctx.clock.iso();
  const record = installations(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    ...fields,
    installation_date: fields.installation_date ?? dayAt(ctx.clock.date(), 180),
    document_media_id: null,
    document_name: null,
    created_by: userId,
    created_at: now,
    updated_at: now,
  });
  return installationView(ctx, record);
}

const installationOf = (ctx: ServiceContext, orgId: string, id: string) =>
  ownRecord(installations(ctx).get(id), orgId, 'installation');

const uploadPurpose = (installationId: string) => `sanarel.installation.${installationId}`;

const UploadBody = z.object({
  filename: field.text(255),
  content_type: field.text(200),
});
const ConfirmBody = z.object({ s3_key: field.text(1000) });

/** The extension of an allowed document name, or a 400 naming what is allowed. */
function documentExtension(fileName: string, contentType: string): string {
  const ext = fileName.toLowerCase().split('.').pop() ?? '';
  const types = DOCUMENT_TYPES[ext];
  if (!fileName.includes('.') || !types) {
    throw badRequest('Only .pdf, .doc, .docx, .jpg, .jpeg and .png documents can be attached.');
  }
  if (!types.includes(contentType.toLowerCase())) {
    throw badRequest(`A .${ext} document must be sent as ${types.join(' or ')}.`);
  }
  return ext;
}

export function installationRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('sanarel.installations.read');
  const WRITE = inOrg('sanarel.installations.write');

  app.get<{ Params: OrgParams }>(`${BASE}/installations`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    const matching = installations(ctx)
      .where({ org_id: currentMembership(request).org_id }, { orderBy: [['created_at', 'desc']] })
      .filter(
        (one) =>
          (!query.facility_id || one.facility_id === query.facility_id) &&
          (!query.machine_id || one.machine_id === query.machine_id) &&
          (!query.status || one.status === query.status) &&
          (!query.warranty_status || one.warranty_status === query.warranty_status),
      );
    const start = (query.page - 1) * query.per_page;
    return {
      data: matching.slice(start, start + query.per_page).map((one) => installationView(ctx, one)),
      total: matching.length,
      page: query.page,
      per_page: query.per_page,
    };
  });

  app.get<{ Params: IdParams }>(`${BASE}/installations/:id`, READ, async (request) =>
    installationView(
      ctx,
      installationOf(ctx, currentMembership(request).org_id, request.params.id),
    ),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/installations`, WRITE, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    return reply.code(201).send(createInstallation(ctx, org_id, request.body, user_id));
  });

  // A change may send only some fields (a report alone); what is missing stays as it is.
  app.put<{ Params: IdParams }>(`${BASE}/installations/:id`, WRITE, async (request) => {
    const orgId = currentMembership(request).org_id;
    const current = installationOf(ctx, orgId, request.params.id);
    const given = parseInput(InstallationBody.partial(), request.body);
    const merged = {
      ...current,
      ...Object.fromEntries(Object.entries(given).filter(([, v]) => v !== undefined)),
    };
    const body = parseInput(InstallationBody, {
      ...merged,
      customer_id: merged.customer_id ?? undefined,
    });
    const fields = checkedFields(ctx, orgId, body);
    return installationView(
      ctx,
      installations(ctx).update(current.id, { ...fields, updated_at: ctx.clock.iso() }),
    );
  });

  // Its faults and their tracking go with it.
  app.delete<{ Params: IdParams }>(`${BASE}/installations/:id`, WRITE, async (request, reply) => {
    const current = installationOf(ctx, currentMembership(request).org_id, request.params.id);
    ctx.store.transaction(() => {
      for (const fault of faults(ctx).where({ facility_machine_id: current.id })) {
        trackings(ctx).deleteWhere({ fault_id: fault.id });
        faults(ctx).delete(fault.id);
      }
      installations(ctx).delete(current.id);
    });
    return reply.code(204).send();
  });

  app.post<{ Params: IdParams }>(`${BASE}/installations/:id/upload-url`, WRITE, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const current = installationOf(ctx, org_id, request.params.id);
    const body = parseInput(UploadBody, request.body);
    documentExtension(body.filename, body.content_type);
    const ticket = issueUpload(ctx, {
      ownerId: user_id,
      purpose: uploadPurpose(current.id),
      fileName: body.filename,
      maxBytes: MAX_DOCUMENT_BYTES,
      ttlSeconds: UPLOAD_TTL_SECONDS,
    });
    return { upload_url: ticket.upload_url, s3_key: ticket.key, expires_at: ticket.expires_at };
  });

  app.post<{ Params: IdParams }>(
    `${BASE}/installations/:id/confirm-upload`,
    WRITE,
    async (request) => {
      const { org_id, user_id } = currentMembership(request);
      const current = installationOf(ctx, org_id, request.params.id);
      const body = parseInput(ConfirmBody, request.body);
      const media = confirmUpload(ctx, body.s3_key, user_id, uploadPurpose(current.id));
      // The bytes must have arrived with a document's type; anything else is not attached.
      try {
        documentExtension(media.file_name, media.mime_type);
      } catch (error) {
        mediaFiles(ctx).delete(media.id);
        throw error;
      }
      const updated = installations(ctx).update(current.id, {
        document_media_id: media.id,
        document_name: media.file_name,
        updated_at: ctx.clock.iso(),
      });
      return installationView(ctx, updated);
    },
  );

  app.get<{ Params: IdParams }>(`${BASE}/installations/:id/download-url`, READ, async (request) => {
    const current = installationOf(ctx, currentMembership(request).org_id, request.params.id);
    if (!current.document_media_id || !mediaFiles(ctx).get(current.document_media_id)) {
      throw notFound('This installation has no report document.');
    }
    const ticket = issueDownload(ctx, current.document_media_id);
    return { download_url: ticket.download_url, expires_at: ticket.expires_at };
  });
}
