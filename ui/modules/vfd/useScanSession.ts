import { useCallback, useEffect, useRef, useState } from 'react';
import { amountOf } from '../shared/format';
import { vfdApi, type VfdApi } from './api';
import { NO_QR_FOUND, decodePicture, pictureProblem } from './qrDecode';
import type { Receipt } from './types';

export type ScanStep =
  | { step: 'input' }
  | { step: 'uploading'; picture: string }
  | { step: 'fetching'; code: string }
  | { step: 'preview'; receipt: Receipt }
  | { step: 'saving' }
  | { step: 'saved'; entry: SavedEntry }
  | { step: 'error'; message: string };

export interface SavedEntry {
  number: string | null;
  supplier: string | null;
  total: number;
}

const messageOf = (error: unknown, fallback: string): string =>
  error instanceof Error && error.message !== '' ? error.message : fallback;

export const duplicateMessage = (receipt: Receipt): string =>
  `Receipt #${receipt.receipt_no ?? ''} already exists in this VAT return session`;

interface Options {
  orgId: string;
  sessionId: string;
  /** Called after each stored receipt, to reload the return's list. */
  onSaved: () => void;
  api?: VfdApi;
  /** The local decoder, for when the service reads no code. */
  decodeLocally?: (picture: Blob) => Promise<string | null>;
}

/** One scanning session of a return: look a code up, preview it, store it; count what was stored. */
export function useScanSession({
  orgId,
  sessionId,
  onSaved,
  api = vfdApi,
  decodeLocally = decodePicture,
}: Options) {
  const [state, setState] = useState<ScanStep>({ step: 'input' });
  const [autoSave, setAutoSave] = useState(false);
  const [saved, setSaved] = useState<SavedEntry[]>([]);
  // Answers that arrive after the dialog closed, or after "Try Again", change nothing.
  const run = useRef(0);
  const latest = useRef({ autoSave, onSaved });
  useEffect(() => {
    latest.current = { autoSave, onSaved };
  });
  useEffect(
    () => () => {
      run.current += 1;
    },
    [],
  );

  const save = useCallback(
    async (receipt: Receipt, mine = run.current) => {
      setState({ step: 'saving' });
      try {
        const stored = await api.storeReceipt(orgId, sessionId, receipt);
        if (mine !== run.current) return;
        const entry: SavedEntry = {
          number: stored.receipt_no ?? receipt.receipt_no ?? null,
          supplier: stored.supplier_name ?? receipt.supplier_name ?? null,
          total: amountOf(stored.total_incl_of_tax ?? receipt.total_incl_of_tax) ?? 0,
        };
        setSaved((list) => [...list, entry]);
        latest.current.onSaved();
        setState({ step: 'saved', entry });
      } catch (error) {
        if (mine === run.current) {
          setState({ step: 'error', message: messageOf(error, 'Failed to save receipt') });
        }
      }
    },
    [api, orgId, sessionId],
  );

  const scan = useCallback(
    async (text: string, mine = ++run.current) => {
      const code = text.trim();
      if (code === '') return;
      setState({ step: 'fetching', code: code.slice(0, 50) });
      try {
        const receipt = await api.previewReceipt(orgId, sessionId, code);
        if (mine !== run.current) return;
        if (receipt.is_duplicate === true) {
          setState({ step: 'error', message: duplicateMessage(receipt) });
        } else if (latest.current.autoSave) {
          await save(receipt, mine);
        } else {
          setState({ step: 'preview', receipt });
        }
      } catch (error) {
        if (mine === run.current) {
          setState({ step: 'error', message: messageOf(error, 'Failed to fetch receipt') });
        }
      }
    },
    [api, orgId, sessionId, save],
  );

  const upload = useCallback(
    async (picture: File) => {
      const mine = ++run.current;
      const problem = pictureProblem(picture);
      if (problem !== null) {
        setState({ step: 'error', message: problem });
        return;
      }
      const shown = URL.createObjectURL(picture);
      setState({ step: 'uploading', picture: shown });
      let code: string | null = null;
      try {
        code = await api.decodeQr(orgId, picture, picture.name || 'receipt.jpg');
      } catch (error) {
        console.warn('[VFD] The service read no code; decoding here:', error);
        code = await decodeLocally(picture).catch(() => null);
      } finally {
        URL.revokeObjectURL(shown);
      }
      if (mine !== run.current) return;
      if (code === null) setState({ step: 'error', message: NO_QR_FOUND });
      else await scan(code, mine);
    },
    [api, orgId, decodeLocally, scan],
  );

  const again = useCallback(() => {
    run.current += 1;
    setState({ step: 'input' });
  }, []);

  return {
    state,
    autoSave,
    setAutoSave,
    saved,
    scan: (text: string) => void scan(text),
    upload: (picture: File) => void upload(picture),
    save: (receipt: Receipt) => void save(receipt),
    again,
  };
}
