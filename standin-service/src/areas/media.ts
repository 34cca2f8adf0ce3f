import multipart from '@fastify/multipart';
import type { FastifyInstance } from 'fastify';
import type { Area, ServiceContext } from '../core/context.ts';
import { HttpError, badRequest } from '../core/errors.ts';
import { currentUser } from '../core/http.ts';

// Uploaded files (attachments, pictures): stored whole, served back with their content type to
// any signed-in user.

export interface MediaRecord {
  id: string;
  owner_id: string;
  file_name: string;
  mime_type: string;
  file_size: number;
  created_at: string;
}

export const mediaFiles = (ctx: ServiceContext) => ctx.store.collection<MediaRecord>('media');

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
  const media = mediaFiles(ctx).insert({
    id: ctx.store.newId(),
    owner_id: ownerId,
    file_name: fileName,
    mime_type: mimeType,
    file_size: bytes.length,
    created_at: new Date().toISOString(),
  });
  ctx.store.blobs.put(media.id, bytes);
  return media;
}

function megabytes(bytes: number): string {
  return `${Math.round((bytes / (1024 * 1024)) * 10) / 10} MB`;
}

function safeFileName(name: string | undefined): string {
  const base = (name ?? '').split(/[\\/]/).pop()?.trim() ?? '';
  const printable = [...base].map((char) => (char.charCodeAt(0) < 32 || char === '"' ? '_' : char));
  return printable.join('').slice(0, 255) || 'file';
}

async function routes(app: FastifyInstance, ctx: ServiceContext): Promise<void> {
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
        if ((error as { code?: string }).code === 'FST_REQ_FILE_TOO_LARGE') {
          throw new HttpError(413, `The file is larger than the ${megabytes(limit)} limit.`);
        }
        throw error;
      });
      if (bytes.length > limit)
        throw new HttpError(413, `The file is larger than the ${megabytes(limit)} limit.`);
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
    currentUser(request);
    const media = mediaFiles(ctx).require(request.params.attachmentId, 'No file has this id.');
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
  });
}

export const mediaArea: Area = {
  name: 'media',
  routes: {
    media(app, ctx) {
      void app.register(async (scoped) => routes(scoped, ctx));
    },
  },
};
