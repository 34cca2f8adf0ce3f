import { authStore } from '../../core/auth/authStore';
import {
  ApiError,
  pathOf,
  queryString,
  vfdClient,
  type ModuleClient,
} from '../shared/moduleClient';
import type { NewVatReturn, Receipt, ReturnFilters, VatReturn, VfdDashboard } from './types';

const asList = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);
const isObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null;

/**
 * The fields of a preview that a store call sends: texts that are not empty and amounts that are
 * not zero (nor unreadable); the duplicate flag is the preview's alone.
 */
export function storableFields(receipt: Receipt): Record<string, unknown> {
  const fields: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(receipt)) {
    if (key === 'items' || key === 'is_duplicate' || key === 'id' || key === 'synced') continue;
    if (typeof value === 'string' && value.trim() === '') continue;
    if (typeof value === 'number' && (value === 0 || !Number.isFinite(value))) continue;
    if (value === null || value === undefined) continue;
    fields[key] = value;
  }
  return fields;
}

/** The decoder's failure text: `detail` when it is text, else the `error` inside it. */
function decodeFailure(body: unknown, status: number): string {
  const detail = isObject(body) ? body.detail : undefined;
  if (typeof detail === 'string' && detail !== '') return detail;
  if (isObject(detail) && typeof detail.error === 'string' && detail.error !== '') {
    return detail.error;
  }
  return `HTTP ${String(status)}`;
}

const signedInToken = (): string | null => authStore.getState().token;

/**
 * The receipt service's calls, each scoped by the organisation it is given. The picture and
 * workbook calls go around the JSON client, with the same bearer token.
 */
export function createVfdApi(client: ModuleClient = vfdClient, token = signedInToken) {
  const bearer = (): Record<string, string> => {
    const current = token();
    return current === null || current === '' ? {} : { Authorization: `Bearer ${current}` };
  };
  const url = (orgId: string, path: string) => `${client.base}/${encodeURIComponent(orgId)}${path}`;
  const returnPath = (id: string, rest = '') => `${pathOf`/return-sessions/${id}`}${rest}`;
  const receiptPath = (id: string, rest = '') => `${pathOf`/receipts/${id}`}${rest}`;
  const need = <T>(answer: T | undefined, what: string): T => {
    if (answer === undefined) throw new Error(`The receipt service sent no ${what}.`);
    return answer;
  };

  return {
    createReturnSession: async (orgId: string, input: NewVatReturn) =>
      need(await client.post<VatReturn>(orgId, '/return-sessions', input), 'VAT return'),
    listReturnSessions: async (orgId: string, filters: ReturnFilters = {}) => {
      const answer = await client.get<{ sessions?: unknown; total?: unknown }>(
        orgId,
        `/return-sessions${queryString(filters, { dropEmpty: true })}`,
      );
      const sessions = asList<VatReturn>(answer?.sessions);
      return { sessions, total: Number(answer?.total) || sessions.length };
    },
    getReturnSession: async (orgId: string, id: string) =>
      need(await client.get<VatReturn>(orgId, returnPath(id)), 'VAT return'),
    deleteReturnSession: (orgId: string, id: string) => client.delete(orgId, returnPath(id)),
    listReceipts: async (orgId: string, sessionId: string) => {
      const answer = await client.get<{ receipts?: unknown; total?: unknown }>(
        orgId,
        returnPath(sessionId, '/receipts'),
      );
      const receipts = asList<Receipt>(answer?.receipts).map((receipt) => ({
        ...receipt,
        items: asList<Receipt['items'][number]>(receipt.items),
      }));
      return { receipts, total: Number(answer?.total) || receipts.length };
    },
    /** The return's workbook; a failure reads "Export failed: HTTP {status}". */
    exportReturnSession: async (orgId: string, id: string): Promise<Blob> => {
      const response = await fetch(url(orgId, returnPath(id, '/export')), { headers: bearer() });
      if (!response.ok)
        throw new ApiError(`Export failed: HTTP ${String(response.status)}`, response.status);
      return response.blob();
    },
    previewReceipt: async (orgId: string, sessionId: string, qrData: string): Promise<Receipt> => {
      const answer = await client.post<{ data?: Receipt }>(orgId, '/receipts/scan', {
        qr_data: qrData,
        session_id: sessionId,
        preview: true,
      });
      const data = need(answer?.data, 'receipt');
      return { ...data, items: asList(data.items) };
    },
    storeReceipt: async (orgId: string, sessionId: string, preview: Receipt) =>
      need(
        await client.post<Receipt>(orgId, '/receipts', {
          session_id: sessionId,
          ...storableFields(preview),
          synced: true,
          items: preview.items,
        }),
        'receipt',
      ),
    getReceipt: async (orgId: string, id: string): Promise<Receipt> => {
      const receipt = need(await client.get<Receipt>(orgId, receiptPath(id)), 'receipt');
      return { ...receipt, items: asList(receipt.items) };
    },
    deleteReceipt: (orgId: string, id: string) => client.delete(orgId, receiptPath(id)),
    markReceiptSynced: (orgId: string, id: string) => client.put(orgId, receiptPath(id, '/sync')),
    /** The code in a picture, read by the service; only the authorisation header is sent. */
    decodeQr: async (orgId: string, picture: Blob, fileName = 'receipt.jpg'): Promise<string> => {
      const form = new FormData();
      form.append('file', picture, fileName);
      const response = await fetch(url(orgId, '/receipts/decode-qr'), {
        method: 'POST',
        headers: bearer(),
        body: form,
      });
      let body: unknown = null;
      try {
        body = JSON.parse(await response.text());
      } catch {
        body = null;
      }
      if (!response.ok) throw new ApiError(decodeFailure(body, response.status), response.status);
      const qr = isObject(body) ? body.qr_data : undefined;
      if (typeof qr !== 'string' || qr.trim() === '') throw new Error('No QR code was found.');
      return qr;
    },
    getDashboard: async (orgId: string) =>
      need(await client.get<VfdDashboard>(orgId, '/analytics/dashboard'), 'dashboard'),
  };
}

export type VfdApi = ReturnType<typeof createVfdApi>;

export const vfdApi = createVfdApi();
