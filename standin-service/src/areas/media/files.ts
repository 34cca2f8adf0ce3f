import multipart from '@fastify/multipart';
import type { FastifyInstance } from 'fastify';
import type { ServiceContext } from '../../core/context.ts';
import { HttpError, badRequest, forbidden } from '../../core/errors.ts';
import { currentUser } from '../../core/http.ts';

// Uploaded files (attachments, pictures, documents): stored in the database, served back with
// their content type to the uploader and to users who share an organisation or a conversation
// with them.

export interface MediaRecord {
  id: string;
  owner_id: string;
  file_name: string;
  mime_type: string;
  file_size: number;
  created_at: string;
}

export const mediaFiles = (ctx: ServiceContext) =>
  ctx.store.collection<MediaRecord>('media', { indexes: [['owner_id']] });

export function descriptor(media: MediaRecord) {
  return {
    attachment_id: media.id,
    file_name: media.file_name,
    file_size: media.file_size,
    mime_type: media.mime_type,
  };
}

/** Stores bytes as a media file, for areas and fixtures that create files themselves. */
export function storeMedia(
  ctx: ServiceContext,
  ownerId: string,
  fileName: string,
  mimeType: string,
  bytes: Buffer,
): MediaRecord {
  return ctx.store.transaction(() => {
    const media = mediaFiles(ctx).insert({
      id: ctx.store.newId(),
      owner_id: ownerId,
      file_name: fileName,
      mime_type: mimeType,
      file_size: bytes.length,
      created_at: ctx.clock.iso(),
    });
    ctx.store.blobs.put(media.id, bytes);
    return media;
  });
}

/** Whether a user may read a file: its uploader, or someone who shares something with them. */
export function canRead(ctx: ServiceContext, media: MediaRecord, userId: string): boolean {
  return media.owner_id === userId || ctx.hub.relatedUsers(media.owner_id).has(userId);
}

export function megabytesText(bytes: number): string {
  return `${Math.round((bytes / (1024 * 1024)) * 10) / 10} MB`;
}

export function tooLarge(limit: number): HttpError {
  return new HttpError(413, `The file is larger than the ${megabytesText(limit)} limit.`);
}

export function safeFileName(name: string | undefined): string {
  const base = (name ?? '').split(/[\\/]/).pop()?.trim() ?? '';
  const printable = [...base].map((char) => (char.charCodeAt(0) < 32 || char === '"' ? '_' : char));
  return printable.join('').slice(0, 255) || 'file';
}

/** Answers a stored file's bytes with headers that keep the browser from guessing its type. */
export function sendFile(
  ctx: ServiceContext,
  reply: import('fastify').FastifyReply,
  media: MediaRecord,
) {
  const bytes = ctx.store.blobs.get(media.id);
  if (!bytes) throw new HttpError(410, 'The contents of this file are no longer stored.');
  return reply
    .header('Content-Type', media.mime_type)
    .header('Content-Length', bytes.length)
    .header(
      'Content-Disposition',
      `inline; filename*=UTF-8''${encodeURIComponent(media.file_name)}`,
    )
    .header('Cache-Control', 'private, max-age=3600')
    .header('X-Content-Type-Options', 'nosniff')
    .send(bytes);
}

export async function fileRoutes(app: FastifyInstance, ctx: ServiceContext): Promise<void> {
  await app.register(multipart, {
    limits: { files: 1, fields: 10, fileSize: ctx.settings.maxUploadBytes },
  });

  app.post('/upload', async (request, reply) => {
    const user = currentUser(request);
    if (!request.isMultipart()) {
      throw badRequest('Send the file as a multipart form with one part named "file".');
    }
    const limit = ctx.settings.maxUploadBytes;
    let media: MediaRecord | null = null;
    for await (const part of request.parts({ limits: { fileSize: limit } })) {
      if (part.type !== 'file') continue;
      if (part.fieldname !== 'file' || media) {
        part.file.resume();
        continue;
      }
      const bytes = await part.toBuffer().catch((error: unknown) => {
        if ((error as { code?: string }).code === 'FST_REQ_FILE_TOO_LARGE') throw tooLarge(limit);
        throw error;
      });
      if (bytes.length > limit) throw tooLarge(limit);
      media = storeMedia(
        ctx,
        user.id,
        safeFileName(part.filename),
        part.mimetype || 'application/octet-stream',
        bytes,
      );
    }
    if (!media) throw badRequest('The form has no part named "file".');
    return reply.code(201).send(descriptor(media));
  });

  app.get<{ Params: { attachmentId: string } }>('/:attachmentId', async (request, reply) => {
    const user = currentUser(request);
    const media = mediaFiles(ctx).require(request.params.attachmentId, 'No file has this id.');
    if (!canRead(ctx, media, user.id)) {
      throw forbidden('This file was shared in a conversation or organization you are not in.');
    }
    return sendFile(ctx, reply, media);
  });
}
