import { invoke } from '../../core/bridge/invoke';
import { offerBrowserDownload } from '../../core/host/browserDownload';
import { localFileName } from '../../communication/display/fileActions';
import { contractsApi } from './api';
import type { DocumentVersion } from './types';

// Moving contract documents: an upload goes to the address the service hands out, then is
// confirmed; a download is fetched from the address the service hands out and opened through the
// desktop host (a plain browser gets an ordinary download instead). A document is never opened
// from an object address inside the app's own origin.

export const MAX_UPLOAD_BYTES = 25 * 1024 * 1024;
const PROGRAM_EXTENSIONS =
  /\.(exe|dll|com|bat|cmd|msi|scr|cpl|sys|ps1|vbs|vbe|js|jse|wsf|wsh|hta|jar|sh|bash|zsh|command|app|dmg|pkg|deb|rpm|bin|run|elf|so|dylib|apk|lnk)$/i;

/** Why the file cannot be a contract document, or null when it can. */
export function uploadProblem(file: Pick<File, 'name' | 'size'>): string | null {
  if (PROGRAM_EXTENSIONS.test(file.name)) {
    return 'Programs and scripts cannot be uploaded as contract documents.';
  }
  if (file.size > MAX_UPLOAD_BYTES) return 'The file is larger than the 25 MB limit.';
  return null;
}

export async function uploadDocument(orgId: string, contractId: string, file: File): Promise<void> {
  const problem = uploadProblem(file);
  if (problem !== null) throw new Error(problem);
  const contentType = file.type || 'application/octet-stream';
  const ticket = await contractsApi.requestUpload(orgId, contractId, file.name, contentType);
  const sent = await fetch(ticket.upload_url, {
    method: 'PUT',
    headers: { 'Content-Type': contentType },
    body: file,
  });
  if (!sent.ok) {
    let message = `Upload failed: HTTP ${String(sent.status)}`;
    try {
      const body = (await sent.json()) as { error?: unknown };
      if (typeof body.error === 'string' && body.error !== '') message = body.error;
    } catch {
      // Not JSON: the status says enough.
    }
    throw new Error(message);
  }
  await contractsApi.confirmUpload(orgId, contractId, {
    s3_key: ticket.s3_key,
    file_name: file.name,
    file_size: file.size,
    content_type: contentType,
  });
}

/** Saves a version and opens it; answers the file name it was saved under. */
export async function downloadVersion(
  orgId: string,
  contractId: string,
  version: DocumentVersion,
): Promise<string> {
  const address = await contractsApi.downloadUrl(orgId, contractId, version.id);
  const fileName = localFileName(version.file_name || 'document');
  if (window.__VELMORA__ !== undefined) {
    const path = await invoke('download_file', {
      attachmentId: `contract-version-${version.id}`,
      fileName,
      downloadUrl: address,
      authToken: '',
    });
    await invoke('open_file', { path });
    return fileName;
  }
  const answer = await fetch(address);
  if (!answer.ok) throw new Error(`Fetch failed: HTTP ${String(answer.status)}`);
  offerBrowserDownload(await answer.blob(), fileName, 120_000);
  return fileName;
}
