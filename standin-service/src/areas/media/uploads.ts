import type { FastifyInstance, FastifyRequest } from 'fastify';
import { randomBytes } from 'node:crypto';
import type { Readable } from 'node:stream';
import { sha256 } from '../../core/auth.ts';
import type { ServiceContext } from '../../core/context.ts';
import { HttpError, badRequest, forbidden } from '../../core/errors.ts';
import { SERVICE_PREFIXES } from '../../core/settings.ts';
import { safeFileName, tooLarge } from '../../core/files.ts';
import { mediaFiles, sendFile, storeMedia, type MediaRecord } from './files.ts';

// Pre-signed addresses: an area hands the client an upload address that takes one PUT of raw
// bytes (any content type, no bearer token) for a short time, then confirms the upload by its key.
// Download addresses work without a token until they expire.

export interface UploadTicket {
  /** SHA-256 of the secret in the address, so the store never holds a usable address. */
  id: string;
  /** What the client confirms the upload with. */
  key: string;
  owner_id: string;
  /** The area and use the address was made for ("contracts.version", ...). */
  purpose: string;
  file_name: string;
  max_bytes: number;
  expires_at: string;
  media_id: string | null;
  confirmed: boolean;
}

interface DownloadTicket {
  id: string;
  media_id: string;
  expires_at: string;
}

const DEFAULT_UPLOAD_TTL_SECONDS = 15 * 60;
const DEFAULT_DOWNLOAD_TTL_SECONDS = 5 * 60;
const EXPIRE_JOB = 'uploads.expire';
const USED_OR_EXPIRED = 'This upload address has been used or has expired; ask for a new one.';

export const uploadTickets = (ctx: ServiceContext) =>
  ctx.store.collection<UploadTicket>('upload_tickets', {
    unique: [{ fields: ['key'], message: 'This upload key is already in use.' }],
  });
const downloadTickets = (ctx: ServiceContext) =>
  ctx.store.collection<DownloadTicket>('download_tickets');

const mediaAddress = (ctx: ServiceContext): string =>
  `http://localhost:${ctx.settings.ports.media}${SERVICE_PREFIXES.media}`;

/** An address that takes one PUT of the file's bytes. */
export function issueUpload(
  ctx: ServiceContext,
  input: {
    ownerId: string;
    purpose: string;
    fileName: string;
    maxBytes?: number;
    ttlSeconds?: number;
  },
): { upload_url: string; key: string; expires_at: string } {
  const secret = randomBytes(32).toString('base64url');
  const fileName = safeFileName(input.fileName);
  const ttl = input.ttlSeconds ?? DEFAULT_UPLOAD_TTL_SECONDS;
  const ticket = uploadTickets(ctx).insert({
    id: sha256(secret),
    key: `${input.purpose}/${ctx.store.newId()}/${fileName}`,
    owner_id: input.ownerId,
    purpose: input.purpose,
    file_name: fileName,
    max_bytes: Math.min(input.maxBytes ?? ctx.settings.maxUploadBytes, ctx.settings.maxUploadBytes),
    expires_at: ctx.clock.iso(ttl * 1000),
    media_id: null,
    confirmed: false,
  });
  // An address nobody used is forgotten a day after it expired.
  ctx.scheduler.after(EXPIRE_JOB, (ttl + 24 * 60 * 60) * 1000, { ticket_id: ticket.id });
  return {
    upload_url: `${mediaAddress(ctx)}/uploads/${secret}`,
    key: ticket.key,
    expires_at: ticket.expires_at,
  };
}

/**
 * The file behind an upload key, once its bytes arrived; each key is confirmed once, by the user
 * who asked for the address, for the purpose it was made for.
 */
export function confirmUpload(
  ctx: ServiceContext,
  key: string,
  ownerId: string,
  purpose: string,
): MediaRecord {
  return ctx.store.transaction(() => {
    const ticket = uploadTickets(ctx).first({ key });
    if (!ticket || ticket.owner_id !== ownerId || ticket.purpose !== purpose) {
      throw badRequest('No upload of yours has this key.');
    }
    if (!ticket.media_id) throw badRequest('The file has not been uploaded to this address yet.');
    if (ticket.confirmed) throw badRequest('This upload has already been confirmed.');
    uploadTickets(ctx).update(ticket.id, { confirmed: true });
    return mediaFiles(ctx).require(ticket.media_id, 'The uploaded file is no longer stored.');
  });
}

/** An address that serves a file without a token until it expires. */
export function issueDownload(
  ctx: ServiceContext,
  mediaId: string,
  ttlSeconds = DEFAULT_DOWNLOAD_TTL_SECONDS,
): { download_url: string; expires_at: string } {
  const secret = randomBytes(32).toString('base64url');
  const ticket = downloadTickets(ctx).insert({
    id: sha256(secret),
    media_id: mediaId,
    expires_at: ctx.clock.iso(ttlSeconds * 1000),
  });
  return {
    download_url: `${mediaAddress(ctx)}/downloads/${secret}`,
    expires_at: ticket.expires_at,
  };
}

/** Reads a request body up to a limit; a larger body is a 413 and is not kept. */
async function readLimited(stream: Readable, limit: number): Promise<Buffer> {
  const chunks: Buffer[] = [];
  let size = 0;
  for await (const chunk of stream) {
    const bytes = chunk as Buffer;
    size += bytes.length;
    if (size > limit) {
      stream.destroy();
      throw tooLarge(limit);
    }
    chunks.push(bytes);
  }
  return Buffer.concat(chunks);
}

export async function uploadRoutes(app: FastifyInstance, ctx: ServiceContext): Promise<void> {
  // Raw bytes of any type: the body stays a stream, read against the address's own limit.
  app.removeAllContentTypeParsers();
  app.addContentTypeParser('*', (_request, payload, done) => done(null, payload));

  app.put<{ Params: { secret: string } }>(
    '/uploads/:secret',
    { config: { public: true } },
    async (request: FastifyRequest<{ Params: { secret: string } }>, reply) => {
      const body = request.body as Readable | undefined;
      const ticket = uploadTickets(ctx).get(sha256(request.params.secret));
      if (!ticket || ticket.media_id || Date.parse(ticket.expires_at) <= ctx.clock.now()) {
        body?.resume();
        throw forbidden(USED_OR_EXPIRED);
      }
      const declared = Number(request.headers['content-length'] ?? NaN);
      if (declared > ticket.max_bytes) {
        body?.resume();
        throw tooLarge(ticket.max_bytes);
      }
      const bytes = body ? await readLimited(body, ticket.max_bytes) : Buffer.alloc(0);
      const contentType =
        (request.headers['content-type'] ?? '').split(';')[0]?.trim() || 'application/octet-stream';
      ctx.store.transaction(() => {
        // Two PUTs racing on one address: only the first one stores its file.
        const current = uploadTickets(ctx).get(ticket.id);
        if (!current || current.media_id) throw forbidden(USED_OR_EXPIRED);
        const media = storeMedia(ctx, ticket.owner_id, ticket.file_name, contentType, bytes);
        uploadTickets(ctx).update(ticket.id, { media_id: media.id });
      });
      return reply.code(200).send();
    },
  );

  app.get<{ Params: { secret: string } }>(
    '/downloads/:secret',
    { config: { public: true } },
    async (request, reply) => {
      const ticket = downloadTickets(ctx).get(sha256(request.params.secret));
      if (!ticket || Date.parse(ticket.expires_at) <= ctx.clock.now()) {
        throw forbidden('This download address has expired; ask for a new one.');
      }
      const media = mediaFiles(ctx).get(ticket.media_id);
      if (!media) throw new HttpError(410, 'The file is no longer stored.');
      return sendFile(ctx, reply, media);
    },
  );
}

export function setupUploads(ctx: ServiceContext): void {
  ctx.scheduler.handle(EXPIRE_JOB, (payload) => {
    const ticket = uploadTickets(ctx).get(String(payload.ticket_id));
    if (ticket && !ticket.confirmed) uploadTickets(ctx).delete(ticket.id);
    downloadTickets(ctx).deleteWhere({ expires_at: { lte: ctx.clock.iso() } });
  });
}
