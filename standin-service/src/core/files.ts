import type { FastifyRequest } from 'fastify';
import { HttpError, badRequest } from './errors.ts';

/** A file that arrived in a multipart form, with the form's text fields. */
export interface ReceivedFile {
  fileName: string;
  mimeType: string;
  bytes: Buffer;
  fields: Record<string, string>;
}

export function megabytesText(bytes: number): string {
  return `${Math.round((bytes / (1024 * 1024)) * 10) / 10} MB`;
}

export function tooLarge(limit: number): HttpError {
  return new HttpError(413, `The file is larger than the ${megabytesText(limit)} limit.`);
}

/** The last part of a client's file name, without control characters or quotes. */
export function safeFileName(name: string | undefined): string {
  const base = (name ?? '').split(/[\\/]/).pop()?.trim() ?? '';
  const printable = [...base].map((char) => (char.charCodeAt(0) < 32 || char === '"' ? '_' : char));
  return printable.join('').slice(0, 255) || 'file';
}

/**
 * Reads the one file of a multipart form (the part named `field`) on any of the service's
 * addresses, against a limit of its own; other file parts are skipped.
 */
export async function receiveFile(
  request: FastifyRequest,
  options: { maxBytes: number; field?: string },
): Promise<ReceivedFile> {
  const field = options.field ?? 'file';
  if (!request.isMultipart()) {
    throw badRequest(`Send the file as a multipart form with one part named "${field}".`);
  }
  const limit = options.maxBytes;
  let received: Omit<ReceivedFile, 'fields'> | null = null;
  const fields: Record<string, string> = {};
  for await (const part of request.parts({ limits: { fileSize: limit } })) {
    if (part.type !== 'file') {
      if (typeof part.value === 'string') fields[part.fieldname] = part.value;
      continue;
    }
    if (part.fieldname !== field || received) {
      part.file.resume();
      continue;
    }
    const bytes = await part.toBuffer().catch((error: unknown) => {
      if ((error as { code?: string }).code === 'FST_REQ_FILE_TOO_LARGE') throw tooLarge(limit);
      throw error;
    });
    if (bytes.length > limit || part.file.truncated) throw tooLarge(limit);
    received = {
      fileName: safeFileName(part.filename),
      mimeType: part.mimetype || 'application/octet-stream',
      bytes,
    };
  }
  if (!received) throw badRequest(`The form has no part named "${field}".`);
  return { ...received, fields };
}
