import type { FastifyInstance, FastifyReply } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { HttpError, badRequest, notFound, parseInput } from '../../core/errors.ts';
import { receiveFile } from '../../core/files.ts';
import { megabytes } from '../../core/http.ts';
import { UnreadableFile, looksLikeWorkbook, readCsv, readWorkbook } from './bulkFiles.ts';
import { importRows, mappedRows, vehicleRows, type ImportResult } from './bulkRows.ts';
import { bulkFiles } from './records.ts';

// Bulk registration of vehicles: rows sent as JSON (with the column mapping, or already as
// vehicles), or a spreadsheet uploaded first and processed with a mapping afterwards. An answer
// with rejected rows is a 422 carrying the whole result.

const BASE = '/fleet/orgs/:orgId/vehicles/bulk';
type OrgParams = { orgId: string };

/** Rows one JSON call may carry; bigger files go through an upload. */
export const MAX_JSON_ROWS = 5000;
export const MAX_UPLOAD_BYTES = 20 * 1024 * 1024;

const Row = z.record(z.string(), z.unknown(), { error: 'must be an object' });
const Mapping = z.record(z.string(), z.string({ error: 'must be a field name' }), {
  error: 'must map column names to field names',
});
const BulkBody = z.union(
  [
    z.object({
      mapping: Mapping,
      rows: z.array(Row, { error: 'must be a list of rows' }).max(MAX_JSON_ROWS, {
        error: `must hold at most ${MAX_JSON_ROWS} rows; upload the file instead`,
      }),
    }),
    z.object({
      vehicles: z.array(Row, { error: 'must be a list of vehicles' }).max(MAX_JSON_ROWS, {
        error: `must hold at most ${MAX_JSON_ROWS} vehicles`,
      }),
    }),
  ],
  { error: 'Send either "mapping" and "rows", or "vehicles".' },
);
const ProcessBody = z.object({ file_id: z.string().trim().min(1), mapping: Mapping });

const answer = (reply: FastifyReply, result: ImportResult) =>
  reply.code(result.failed > 0 ? 422 : 200).send(result);

/** Failures of the upload read as `{ detail }`, as the import screen expects. */
async function withDetail(reply: FastifyReply, work: () => Promise<unknown>) {
  try {
    return await work();
  } catch (error) {
    if (error instanceof UnreadableFile) return reply.code(400).send({ detail: error.message });
    if (!(error instanceof HttpError)) throw error;
    return reply.code(error.statusCode).send({ detail: error.message, error: error.message });
  }
}

const kindOf = (name: string): 'xlsx' | 'csv' | null => {
  const lower = name.toLowerCase();
  if (lower.endsWith('.xlsx')) return 'xlsx';
  if (lower.endsWith('.csv')) return 'csv';
  return null;
};

export function bulkRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const WRITE = inOrg('fleet.vehicles.write');

  app.post<{ Params: OrgParams }>(
    BASE,
    { ...WRITE, bodyLimit: megabytes(10) },
    async (request, reply) => {
      const body = parseInput(BulkBody, request.body);
      const rows =
        'vehicles' in body ? vehicleRows(body.vehicles) : mappedRows(body.mapping, body.rows);
      return answer(reply, importRows(ctx, currentMembership(request).org_id, rows));
    },
  );

  app.post<{ Params: OrgParams }>(
    `${BASE}/upload`,
    { ...WRITE, bodyLimit: MAX_UPLOAD_BYTES + megabytes(1) },
    async (request, reply) =>
      withDetail(reply, async () => {
        const { org_id, user_id } = currentMembership(request);
        const file = await receiveFile(request, { maxBytes: MAX_UPLOAD_BYTES });
        const kind = kindOf(file.fileName);
        if (!kind) throw badRequest('Only .xlsx and .csv files are supported.');
        if (file.bytes.length === 0) throw badRequest('The file is empty.');
        if (kind === 'xlsx' && !looksLikeWorkbook(file.bytes)) {
          throw badRequest('The file is not an Excel workbook, although its name ends in .xlsx.');
        }
        if (kind === 'csv' && file.bytes.includes(0)) {
          throw badRequest('The file is not a text (.csv) file, although its name ends in .csv.');
        }
        const id = ctx.store.newId();
        ctx.store.transaction(() => {
          ctx.store.blobs.put(`fleet-bulk:${id}`, file.bytes);
          bulkFiles(ctx).insert({
            id,
            org_id,
            file_name: file.fileName,
            kind,
            uploaded_by: user_id,
            created_at: ctx.clock.iso(),
          });
        });
        return reply.code(201).send({ file_id: id });
      }),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/process`, WRITE, async (request, reply) =>
    withDetail(reply, async () => {
      const body = parseInput(ProcessBody, request.body);
      const orgId = currentMembership(request).org_id;
      const stored = bulkFiles(ctx).get(body.file_id);
      const bytes =
        stored?.org_id === orgId ? ctx.store.blobs.get(`fleet-bulk:${stored.id}`) : undefined;
      if (!stored || !bytes) throw notFound('No uploaded file of this organization has this id.');
      const table = stored.kind === 'xlsx' ? await readWorkbook(bytes) : readCsv(bytes);
      if (table.rows.length === 0) throw badRequest('File contains no data rows.');
      const result = importRows(ctx, orgId, mappedRows(body.mapping, table.rows));
      ctx.store.transaction(() => {
        ctx.store.blobs.delete(`fleet-bulk:${stored.id}`);
        bulkFiles(ctx).delete(stored.id);
      });
      return answer(reply, result);
    }),
  );
}
