import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { TicketAttachment } from './types';
import { useAttachments } from './useAttachments';

const stored = (file: File): TicketAttachment => ({
  id: `id-${file.name}`,
  file_name: file.name,
  file_size: file.size,
  mime_type: file.type,
  url: `media/id-${file.name}`,
});

describe('useAttachments', () => {
  it('names a failed upload, keeps that file and does not upload the stored ones again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const failing = new Set(['b.pdf']);
    const upload = vi.fn((file: File) =>
      failing.has(file.name)
        ? Promise.reject(new Error('HTTP 500'))
        : Promise.resolve(stored(file)),
    );
    const { result } = renderHook(() => useAttachments(upload));
    act(() => {
      result.current.add([new File(['a'], 'a.png'), new File(['b'], 'b.pdf')]);
    });

    let answer: TicketAttachment[] | null = [];
    await act(async () => {
      answer = await result.current.uploadAll();
    });
    expect(answer).toBeNull();
    expect(result.current.error).toContain('b.pdf');
    expect(result.current.files.map((file) => file.name)).toEqual(['b.pdf']);
    expect(result.current.stored.map((entry) => entry.file_name)).toEqual(['a.png']);

    failing.clear();
    await act(async () => {
      answer = await result.current.uploadAll();
    });
    expect(answer).toEqual([stored(new File(['a'], 'a.png')), stored(new File(['b'], 'b.pdf'))]);
    expect(result.current.error).toBeNull();
    expect(upload).toHaveBeenCalledTimes(3);
  });
});
