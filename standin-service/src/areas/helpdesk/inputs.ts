import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, forbidden } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { mediaFiles } from '../media/index.ts';
import { PRIORITIES, STATUSES, mediaUrl, type Attachment } from './records.ts';

// Body pieces the ticket and comment routes share.

export const MAX_TITLE = 200;
export const MAX_TEXT = 20_000;
const MAX_ATTACHMENTS = 20;

/** A query value left empty counts as not given. */
export const unlessBlank = <T extends z.ZodType>(schema: T) =>
  z.preprocess((value) => (value === '' ? undefined : value), schema.optional());

export const status = () => field.oneOf(STATUSES);
export const priority = () => field.oneOf(PRIORITIES);

export const attachmentList = () =>
  z
    .array(z.looseObject({ id: field.id() }), { error: 'must be a list of attachments' })
    .max(MAX_ATTACHMENTS, `must hold at most ${MAX_ATTACHMENTS} attachments`)
    .default([]);

export const tagList = () =>
  z
    .array(field.text(50), { error: 'must be a list of texts' })
    .max(20, 'must hold at most 20 tags');

/** The stored files named by an upload's attachment ids, described as the media service has them. */
export function resolveAttachments(
  ctx: ServiceContext,
  given: { id: string }[],
  userId: string,
  fieldName = 'attachments',
): Attachment[] {
  return given.map((entry, index) => {
    const media = mediaFiles(ctx).get(entry.id);
    if (!media) {
      throw badRequest(`The field "${fieldName}[${index}].id" names no uploaded file.`);
    }
    if (media.owner_id !== userId) throw forbidden('Only files you uploaded can be attached.');
    return {
      id: media.id,
      file_name: media.file_name,
      file_size: media.file_size,
      mime_type: media.mime_type,
      url: mediaUrl(ctx, media.id),
    };
  });
}
