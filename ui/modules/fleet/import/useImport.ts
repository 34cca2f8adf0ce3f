import { useState } from 'react';
import { failureText } from '../../shared/formStyles';
import { fleetApi } from '../api';
import type { ImportResult } from '../types';
import {
  autoMap,
  isLargeFile,
  mappingBody,
  vehiclesBody,
  type ColumnMapping,
} from './importFields';
import { SpreadsheetError, parseSpreadsheet, type ParsedSheet } from './spreadsheet';

export type ImportStep = 'upload' | 'mapping' | 'processing' | 'results';

export interface Loaded {
  file: File;
  sheet: ParsedSheet;
}

/** The state and moves of the vehicle import, from the file to the corrected rows. */
export function useImport(orgId: string) {
  const [step, setStep] = useState<ImportStep>('upload');
  const [reading, setReading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [mapping, setMapping] = useState<ColumnMapping>({});
  const [result, setResult] = useState<ImportResult | null>(null);
  const [imported, setImported] = useState(0);
  /** Grows with each answer, so the results table starts over from it. */
  const [round, setRound] = useState(0);

  const choose = async (file: File | undefined) => {
    if (file === undefined) return;
    setError(null);
    setReading(true);
    // Let the "Reading" state paint before a big file takes the thread.
    await new Promise((resolve) => setTimeout(resolve, 0));
    try {
      const sheet = await parseSpreadsheet(file);
      setLoaded({ file, sheet });
      setMapping(autoMap(sheet.headers, sheet.unnamed));
      setStep('mapping');
    } catch (failure) {
      setError(
        failure instanceof SpreadsheetError
          ? failure.message
          : failureText(failure, 'Failed to read file'),
      );
    } finally {
      setReading(false);
    }
  };

  const run = async () => {
    if (loaded === null) return;
    setError(null);
    setStep('processing');
    try {
      const body = mappingBody(mapping);
      const answer = isLargeFile(loaded.sheet.rows.length)
        ? await fleetApi.processBulkFile(
            orgId,
            await fleetApi.uploadBulkFile(orgId, loaded.file),
            body,
          )
        : await fleetApi.bulkImport(orgId, { mapping: body, rows: loaded.sheet.rows });
      setResult(answer);
      setImported(answer.imported);
      setRound((previous) => previous + 1);
      setStep('results');
    } catch (failure) {
      setError(failureText(failure, 'Import failed'));
      setStep('mapping');
    }
  };

  /** Sends the corrected rows again; the imported count adds up, the failures are the latest. */
  const resubmit = async (rows: Record<string, string>[]) => {
    setError(null);
    try {
      const answer = await fleetApi.bulkImport(orgId, { vehicles: vehiclesBody(rows) });
      setResult(answer);
      setImported((previous) => previous + answer.imported);
      setRound((previous) => previous + 1);
      return true;
    } catch (failure) {
      console.error('[Fleet] Re-submitting rows failed:', failure);
      setError('Re-submit failed');
      return false;
    }
  };

  return {
    step,
    reading,
    error,
    loaded,
    mapping,
    setMapping,
    result,
    imported,
    round,
    choose,
    run,
    resubmit,
  };
}
