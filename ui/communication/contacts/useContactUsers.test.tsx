import { renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { contactsStore } from './contactsStore';
import { useContactUsers } from './useContactUsers';

const client = vi.hoisted(() => ({
  request: vi.fn(),
  requestList: vi.fn<(path: string) => Promise<unknown[]>>(),
}));
vi.mock('../../core/api/client', () => ({ api: client }));

const contact = (id: string, blocked = false) => ({ user: { id }, is_blocked: blocked });

beforeEach(() => {
  vi.clearAllMocks();
  contactsStore.getState().reset();
});

describe('contact users for pickers', () => {
  it('uses the store when it holds contacts, leaving the blocked out', () => {
    contactsStore.getState().setContacts([contact('a'), contact('b', true)]);
    const { result } = renderHook(() => useContactUsers());
    expect(result.current).toEqual({ loading: false, users: [{ id: 'a' }] });
    expect(client.requestList).not.toHaveBeenCalled();
  });

  it('loads GET /contacts into an empty store, and ends loading on failure too', async () => {
    client.requestList.mockResolvedValueOnce([contact('c')]);
    const { result } = renderHook(() => useContactUsers());
    expect(result.current.loading).toBe(true);
    await waitFor(() => {
      expect(result.current).toEqual({ loading: false, users: [{ id: 'c' }] });
    });
    expect(contactsStore.getState().contacts).toEqual([contact('c')]);

    contactsStore.getState().reset();
    client.requestList.mockRejectedValueOnce(new Error('HTTP 500'));
    const failed = renderHook(() => useContactUsers());
    await waitFor(() => {
      expect(failed.result.current).toEqual({ loading: false, users: [] });
    });
  });
});
