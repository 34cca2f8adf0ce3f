import type { FastifyInstance } from 'fastify';
import type { ServiceContext } from '../../core/context.ts';
import { HttpError, forbidden } from '../../core/errors.ts';
import { receiveFile } from '../../core/files.ts';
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

export function fileRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post('/upload', async (request, reply) => {
    const user = currentUser(request);
    const file = await receiveFile(request, { maxBytes: ctx.settings.maxUploadBytes });
    const media = storeMedia(ctx, user.id, file.fileName, file.mimeType, file.bytes);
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
