import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fleetApi } from '../api';
import { useImport } from './useImport';

vi.mock('../api', () => ({
  fleetApi: { bulkImport: vi.fn(), uploadBulkFile: vi.fn(), processBulkFile: vi.fn() },
}));

const csvOf = (rows: number) =>
  new File(
    [
      [
        'Reg No,Make,Model,Notes',
        ...Array.from({ length: rows }, (_, i) => `T ${String(i)} A,Isuzu,NPR,x`),
      ].join('\n'),
    ],
    'fleet.csv',
  );

const answer = {
  imported: 1,
  failed: 1,
  errors: [{ row: 0, data: { registration_number: 'T 0 A' }, errors: [] }],
};

describe('importing vehicles', () => {
  beforeEach(() => {
    vi.mocked(fleetApi.bulkImport).mockResolvedValue(answer);
    vi.mocked(fleetApi.uploadBulkFile).mockResolvedValue('file-1');
    vi.mocked(fleetApi.processBulkFile).mockResolvedValue(answer);
  });

  it('sends up to 2,000 rows with the mapping, and uploads a bigger file', async () => {
    const small = renderHook(() => useImport('org-1'));
    await act(() => small.result.current.choose(csvOf(2000)));
    await act(() => small.result.current.run());
    expect(fleetApi.uploadBulkFile).not.toHaveBeenCalled();
    const [, body] = vi.mocked(fleetApi.bulkImport).mock.calls[0] ?? [];
    expect(body).toMatchObject({
      mapping: { 'Reg No': 'registration_number', Make: 'make', Model: 'model' },
    });
    expect(body && 'rows' in body ? body.rows.length : 0).toBe(2000);
    expect(small.result.current.step).toBe('results');

    const large = renderHook(() => useImport('org-1'));
    const file = csvOf(2001);
    await act(() => large.result.current.choose(file));
    await act(() => large.result.current.run());
    expect(fleetApi.uploadBulkFile).toHaveBeenCalledWith('org-1', file);
    expect(fleetApi.processBulkFile).toHaveBeenCalledWith('org-1', 'file-1', {
      'Reg No': 'registration_number',
      Make: 'make',
      Model: 'model',
    });
    expect(fleetApi.bulkImport).toHaveBeenCalledTimes(1);
  });

  it('adds up what each submission imported and keeps the results when a re-submit fails', async () => {
    const flow = renderHook(() => useImport('org-1'));
    await act(() => flow.result.current.choose(csvOf(3)));
    await act(() => flow.result.current.run());
    vi.mocked(fleetApi.bulkImport).mockResolvedValueOnce({ imported: 1, failed: 0, errors: [] });
    await act(() =>
      flow.result.current.resubmit([{ registration_number: 'T 0 B', make: 'Isuzu', model: 'NPR' }]),
    );
    expect(flow.result.current.imported).toBe(2);
    expect(flow.result.current.result?.failed).toBe(0);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    vi.mocked(fleetApi.bulkImport).mockRejectedValueOnce(new Error('offline'));
    await act(() => flow.result.current.resubmit([]));
    expect(flow.result.current.error).toBe('Re-submit failed');
    expect(flow.result.current.imported).toBe(2);
    // An upload that fails goes back to the mapping with the service's words; nothing is confirmed.
    vi.mocked(fleetApi.uploadBulkFile).mockRejectedValueOnce(
      new Error('The file is larger than the 20 MB limit.'),
    );
    const big = renderHook(() => useImport('org-1'));
    await act(() => big.result.current.choose(csvOf(2001)));
    await act(() => big.result.current.run());
    expect([big.result.current.step, big.result.current.error]).toEqual([
      'mapping',
      'The file is larger than the 20 MB limit.',
    ]);
  });
});
