import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../shared/moduleClient';
import type { VfdApi } from './api';
import { NO_QR_FOUND } from './qrDecode';
import type { Receipt } from './types';
import { useScanSession } from './useScanSession';

const RECEIPT: Receipt = {
  supplier_name: 'Kariakoo Office Supplies Ltd',
  receipt_no: '4471',
  total_incl_of_tax: 284000,
  items: [{ description: 'A4 Paper', qty: 5, amount: 75000 }],
};

function fakeApi(overrides: Partial<VfdApi> = {}) {
  return {
    previewReceipt: vi.fn(() => Promise.resolve({ ...RECEIPT, is_duplicate: false })),
    storeReceipt: vi.fn((_org: string, _session: string, receipt: Receipt) =>
      Promise.resolve({ ...receipt, id: 'r1' }),
    ),
    decodeQr: vi.fn(() => Promise.reject(new ApiError('HTTP 422', 422))),
    ...overrides,
  } as unknown as VfdApi &
    Record<'previewReceipt' | 'storeReceipt' | 'decodeQr', ReturnType<typeof vi.fn>>;
}

function session(api: VfdApi, decodeLocally = vi.fn(() => Promise.resolve<string | null>(null))) {
  const onSaved = vi.fn();
  const hook = renderHook(() =>
    useScanSession({ orgId: 'o1', sessionId: 's1', onSaved, api, decodeLocally }),
  );
  return { ...hook, onSaved, decodeLocally };
}

const picture = (size = 2048, type = 'image/png') =>
  new File([new Uint8Array(size)], 'receipt.png', { type });

const revoked: string[] = [];
beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  revoked.length = 0;
  URL.createObjectURL = () => 'blob:picture';
  URL.revokeObjectURL = (address: string) => {
    revoked.push(address);
  };
});

describe('a scanning session', () => {
  it('previews a pasted code, stores it on request and counts it', async () => {
    const api = fakeApi();
    const { result, onSaved } = session(api);
    act(() => {
      result.current.scan('  10TZ101987_4471  ');
    });
    await waitFor(() => {
      expect(result.current.state.step).toBe('preview');
    });
    expect(api.previewReceipt).toHaveBeenCalledWith('o1', 's1', '10TZ101987_4471');
    expect(api.storeReceipt).not.toHaveBeenCalled();
    const state = result.current.state;
    if (state.step !== 'preview') throw new Error('no preview');
    act(() => {
      result.current.save(state.receipt);
    });
    await waitFor(() => {
      expect(result.current.state).toEqual({
        step: 'saved',
        entry: { number: '4471', supplier: 'Kariakoo Office Supplies Ltd', total: 284000 },
      });
    });
    expect(onSaved).toHaveBeenCalledOnce();
    expect(result.current.saved).toHaveLength(1);
  });

  it('stores at once with auto-save, and refuses a duplicate without storing it', async () => {
    const api = fakeApi();
    const { result } = session(api);
    act(() => {
      result.current.setAutoSave(true);
    });
    act(() => {
      result.current.scan('10TZ101987_4471');
    });
    await waitFor(() => {
      expect(result.current.state.step).toBe('saved');
    });
    api.previewReceipt.mockResolvedValueOnce({ ...RECEIPT, is_duplicate: true });
    act(() => {
      result.current.scan('10TZ101987_4471');
    });
    await waitFor(() => {
      expect(result.current.state).toEqual({
        step: 'error',
        message: 'Receipt #4471 already exists in this VAT return session',
      });
    });
    expect(api.storeReceipt).toHaveBeenCalledOnce();
  });

  it.each([
    ['the service reads the code', 'CODE_1', null, 'CODE_1'],
    ['the service fails and the picture is read here', null, 'LOCAL_2', 'LOCAL_2'],
  ])('scans a picture when %s', async (_name, remote, local, scanned) => {
    const api = fakeApi(remote === null ? {} : { decodeQr: vi.fn(() => Promise.resolve(remote)) });
    const { result, decodeLocally } = session(
      api,
      vi.fn(() => Promise.resolve(local)),
    );
    act(() => {
      result.current.upload(picture());
    });
    await waitFor(() => {
      expect(result.current.state.step).toBe('preview');
    });
    expect(api.previewReceipt).toHaveBeenCalledWith('o1', 's1', scanned);
    expect(decodeLocally).toHaveBeenCalledTimes(remote === null ? 1 : 0);
    expect(revoked).toEqual(['blob:picture']);
  });

  it.each([
    ['no code anywhere', picture(), NO_QR_FOUND],
    [
      'a 20 MB picture',
      picture(20 * 1024 * 1024),
      'This picture is 20.0 MB; choose one of at most 10 MB.',
    ],
  ])('explains a picture with %s, sending nothing on', async (_name, file, message) => {
    const api = fakeApi();
    const { result } = session(api);
    act(() => {
      result.current.upload(file);
    });
    await waitFor(() => {
      expect(result.current.state).toEqual({ step: 'error', message });
    });
    expect(api.previewReceipt).not.toHaveBeenCalled();
    act(() => {
      result.current.again();
    });
    expect(result.current.state.step).toBe('input');
  });

  it('shows the service refusal of a code that is no verification code', async () => {
    const api = fakeApi({
      previewReceipt: vi.fn(() =>
        Promise.reject(new ApiError('"hello" is not a receipt verification code.', 400)),
      ),
    });
    const { result } = session(api);
    act(() => {
      result.current.scan('hello');
    });
    await waitFor(() => {
      expect(result.current.state).toEqual({
        step: 'error',
        message: '"hello" is not a receipt verification code.',
      });
    });
  });
});
