import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { mediaFiles } from '../media/files.ts';
import { confirmUpload, issueDownload, issueUpload } from '../media/uploads.ts';
import {
  BASE,
  READ,
  WRITE,
  contractOf,
  contracts,
  recordEvent,
  versionView,
  versions,
  type ContractRecord,
  type IdParams,
} from './records.ts';

// The contract's document and its versions: the client asks for an upload address, PUTs the
// bytes there and confirms; the file becomes the newest version. Programs are refused, by their
// name and by their first bytes, and files over the size limit never get stored.

export const MAX_DOCUMENT_BYTES = 25 * 1024 * 1024;
const UPLOAD_TTL_SECONDS = 15 * 60;

const PROGRAM_EXTENSIONS = new Set([
  'exe',
  'dll',
  'com',
  'bat',
  'cmd',
  'msi',
  'scr',
  'cpl',
  'sys',
  'ps1',
  'vbs',
  'vbe',
  'js',
  'jse',
  'wsf',
  'wsh',
  'hta',
  'jar',
  'sh',
  'bash',
  'zsh',
  'command',
  'app',
  'dmg',
  'pkg',
  'deb',
  'rpm',
  'bin',
  'run',
  'elf',
  'so',
  'dylib',
  'apk',
  'lnk',
]);

const PROGRAM_MAGIC: readonly number[][] = [
  [0x4d, 0x5a], // Windows programs
  [0x7f, 0x45, 0x4c, 0x46], // ELF
  [0xfe, 0xed, 0xfa, 0xce],
  [0xfe, 0xed, 0xfa, 0xcf],
  [0xce, 0xfa, 0xed, 0xfe],
  [0xcf, 0xfa, 0xed, 0xfe],
  [0xca, 0xfe, 0xba, 0xbe], // universal binaries (and class files)
  [0x23, 0x21], // scripts starting with "#!"
];

const PROGRAM_REFUSED = 'Programs and scripts cannot be uploaded as contract documents.';

/** Whether a file name ends in an extension of a program or script. */
export function isProgramName(name: string): boolean {
  const extension = name.toLowerCase().split('.').pop() ?? '';
  return name.includes('.') && PROGRAM_EXTENSIONS.has(extension);
}

/** Whether bytes start like a program or script. */
export function isProgramContent(bytes: Uint8Array): boolean {
  return PROGRAM_MAGIC.some((magic) => magic.every((byte, index) => bytes[index] === byte));
}

const UploadBody = z.object({
  filename: field.text(255),
  content_type: z.string().trim().max(255).default('application/octet-stream'),
});
const ConfirmBody = z.object({
  s3_key: field.text(1000),
  file_name: field.optionalText(255),
  file_size: z.number().int().min(0).nullable().optional(),
  content_type: field.optionalText(255),
});

const purposeOf = (contractId: string) => `contracts.version:${contractId}`;

/** Stores an uploaded file as the contract's newest version. */
export function addVersion(
  ctx: ServiceContext,
  contract: ContractRecord,
  media: { id: string; file_name: string; file_size: number; mime_type: string },
  userId: string,
) {
  const last = versions(ctx).first(
    { contract_id: contract.id },
    { orderBy: [['version_number', 'desc']] },
  );
  const version = versions(ctx).insert({
    id: ctx.store.newId(),
    org_id: contract.org_id,
    contract_id: contract.id,
    version_number: (last?.version_number ?? 0) + 1,
    media_id: media.id,
    file_name: media.file_name,
    file_size: media.file_size,
    content_type: media.mime_type,
    uploaded_by: userId,
    created_at: ctx.clock.iso(),
  });
  contracts(ctx).update(contract.id, {
    current_version_id: version.id,
    updated_at: ctx.clock.iso(),
  });
  recordEvent(ctx, contract, 'version_uploaded', userId, {
    version_number: version.version_number,
    file_name: version.file_name,
  });
  return version;
}

export function versionRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.get<IdParams>(`${BASE}/contracts/:id/versions`, READ, async (request) => {
    const contract = contractOf(ctx, request.params.orgId, request.params.id);
    return versions(ctx)
      .where({ contract_id: contract.id }, { orderBy: [['version_number', 'desc']] })
      .map(versionView);
  });

  app.post<IdParams>(`${BASE}/contracts/:id/versions/upload-url`, WRITE, async (request) => {
    const { org_id, user_id } = currentMembership(request);
    const contract = contractOf(ctx, org_id, request.params.id);
    const body = parseInput(UploadBody, request.body);
    if (isProgramName(body.filename)) throw badRequest(PROGRAM_REFUSED);
    const ticket = issueUpload(ctx, {
      ownerId: user_id,
      purpose: purposeOf(contract.id),
      fileName: body.filename,
      maxBytes: MAX_DOCUMENT_BYTES,
      ttlSeconds: UPLOAD_TTL_SECONDS,
    });
    return { upload_url: ticket.upload_url, s3_key: ticket.key, expires_at: ticket.expires_at };
  });

  app.post<IdParams>(`${BASE}/contracts/:id/versions/confirm`, WRITE, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    const contract = contractOf(ctx, org_id, request.params.id);
    const body = parseInput(ConfirmBody, request.body);
    const media = confirmUpload(ctx, body.s3_key, user_id, purposeOf(contract.id));
    const bytes = ctx.store.blobs.get(media.id) ?? Buffer.alloc(0);
    if (isProgramName(media.file_name) || isProgramContent(bytes)) {
      mediaFiles(ctx).delete(media.id);
      ctx.store.blobs.delete(media.id);
      throw badRequest(PROGRAM_REFUSED);
    }
    const version = addVersion(ctx, contract, media, user_id);
    return reply.code(201).send(versionView(version));
  });

  app.get<{ Params: { orgId: string; id: string; versionId: string } }>(
    `${BASE}/contracts/:id/versions/:versionId/download-url`,
    READ,
    async (request) => {
      const contract = contractOf(ctx, request.params.orgId, request.params.id);
      const version = versions(ctx).get(request.params.versionId);
      if (
        !version ||
        version.contract_id !== contract.id ||
        !mediaFiles(ctx).get(version.media_id)
      ) {
        throw notFound('Document version not found');
      }
      const ticket = issueDownload(ctx, version.media_id);
      return { download_url: ticket.download_url, expires_at: ticket.expires_at };
    },
  );
}
