import { downloadCsv, saveCsv } from '../shared/csv';

/** Hands a CSV file to the user; the browser download when the desktop host cannot save it. */
export async function exportCsv(filename: string, text: string): Promise<void> {
  try {
    await saveCsv(filename, text);
  } catch (error) {
    console.error('[Fleet] Saving the export through the host failed:', error);
    downloadCsv(filename, text);
  }
}
