import { invoke } from '../../core/bridge/invoke';
import { authStore } from '../../core/auth/authStore';
import { offerBrowserDownload } from '../../core/host/browserDownload';
import { vfdClient } from '../shared/moduleClient';
import { vfdApi } from './api';

/** The name an exported return is saved under. */
export const EXPORT_FILE_NAME = 'vat-return.xlsx';

/**
 * Saves a return's workbook as "vat-return.xlsx". In the desktop window the host fetches it with
 * the user's token and puts a copy into Downloads, answering where; in a plain browser it is
 * offered as a download and the answer is null. A failure reads "Export failed: ...".
 */
export async function exportReturn(orgId: string, returnId: string): Promise<string | null> {
  if (window.__VELMORA__ !== undefined) {
    const downloadUrl = `${vfdClient.base}/${encodeURIComponent(orgId)}/return-sessions/${encodeURIComponent(returnId)}/export`;
    try {
      const sourcePath = await invoke('download_file', {
        // A fresh cache entry each time: an export is never served from an older copy.
        attachmentId: `vfd-export-${returnId}-${String(Date.now())}`,
        fileName: EXPORT_FILE_NAME,
        downloadUrl,
        authToken: authStore.getState().token ?? '',
      });
      return await invoke('save_file_as', { sourcePath, defaultName: EXPORT_FILE_NAME });
    } catch (error) {
      throw new Error(`Export failed: ${error instanceof Error ? error.message : String(error)}`);
    }
  }
  const workbook = await vfdApi.exportReturnSession(orgId, returnId);
  offerBrowserDownload(workbook, EXPORT_FILE_NAME);
  return null;
}
