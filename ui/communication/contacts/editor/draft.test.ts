import { describe, expect, it, vi } from 'vitest';
import type { ContactDetails } from '../types';
import { draftFrom, hasChanges, newRow, saveDraft, type Draft } from './draft';

const loaded: ContactDetails = {
  id: 'c1',
  display_name: 'Neema Mushi',
  birthday: '',
  notes: '',
  phones: [{ id: 'p1', label: 'Mobile', phone_number: '+255 700 000 001', is_primary: true }],
  emails: [{ id: 'e1', label: 'Work', email_address: 'neema@work.example' }],
  organizations: [{ id: 'o1', organization: 'Kilima Ltd', job_title: 'Analyst' }],
  addresses: [],
  dates: [],
  urls: [],
  social: [],
};

type Call = [string, ...unknown[]];

function fakeApi(failAt?: (call: Call) => boolean) {
  const calls: Call[] = [];
  const seen = { overlapped: false };
  let running = 0;
  let created = 0;
  const record = async (call: Call): Promise<unknown> => {
    calls.push(call);
    running += 1;
    if (running > 1) seen.overlapped = true;
    try {
      await Promise.resolve();
      if (failAt?.(call)) throw new Error('Phone number is not valid');
      await Promise.resolve();
      if (call[0] === 'POST') {
        created += 1;
        return { id: `new-${String(created)}` };
      }
      return {};
    } finally {
      running -= 1;
    }
  };
  return {
    calls,
    seen,
    api: {
      updateContact: vi.fn((id: string, fields: unknown) => record(['PUT edit', id, fields])),
      addSubRecord: vi.fn((id: string, list: string, fields: unknown) =>
        record(['POST', list, fields]),
      ),
      updateSubRecord: vi.fn((id: string, list: string, item: string, fields: unknown) =>
        record(['PUT', list, item, fields]),
      ),
      deleteSubRecord: vi.fn((id: string, list: string, item: string) =>
        record(['DELETE', list, item]),
      ),
    },
  };
}

const withRow = (draft: Draft, list: keyof Draft['lists'], fields: Record<string, string>) => {
  const row = newRow(list);
  return {
    ...draft,
    lists: {
      ...draft.lists,
      [list]: [...draft.lists[list], { ...row, fields: { ...row.fields, ...fields } }],
    },
  };
};

/** A draft touching the basics and several lists, in an order unlike the save order. */
function editedDraft(): Draft {
  let draft = draftFrom(loaded);
  draft = { ...draft, basics: { ...draft.basics, notes: 'Met at the fair' } };
  draft = withRow(draft, 'urls', { url: 'https://kilima.example' });
  draft = withRow(draft, 'phones', { phone_number: '+255 700 000 002', label: '' });
  draft = {
    ...draft,
    lists: {
      ...draft.lists,
      emails: draft.lists.emails.map((row) => ({ ...row, deleted: true })),
      organizations: draft.lists.organizations.map((row) => ({
        ...row,
        fields: { ...row.fields, job_title: 'Lead Analyst' },
      })),
    },
  };
  return draft;
}

describe('saving the contact editor', () => {
  it('sends the basics, then each list in order, one call at a time', async () => {
    const { api, calls, seen } = fakeApi();
    await saveDraft(api, editedDraft(), () => undefined);
    expect(seen.overlapped).toBe(false);
    expect(calls).toEqual([
      ['PUT edit', 'c1', { display_name: 'Neema Mushi', birthday: '', notes: 'Met at the fair' }],
      ['POST', 'phones', { label: 'Mobile', phone_number: '+255 700 000 002' }],
      ['DELETE', 'emails', 'e1'],
      [
        'PUT',
        'organizations',
        'o1',
        { organization: 'Kilima Ltd', job_title: 'Lead Analyst', department: '' },
      ],
      ['POST', 'urls', { label: 'Website', url: 'https://kilima.example' }],
    ]);
  });

  it('after a failed call, saving again repeats nothing that already succeeded', async () => {
    let failing = true;
    const { api, calls } = fakeApi((call) => failing && call[0] === 'DELETE');
    let held = editedDraft();
    await expect(
      saveDraft(api, held, (next) => {
        held = next;
      }),
    ).rejects.toThrow('Phone number is not valid');
    expect(calls.map((call) => call[0])).toEqual(['PUT edit', 'POST', 'DELETE']);
    // The created phone took the service's id and counts as saved.
    expect(held.lists.phones.map((row) => row.id)).toEqual(['p1', 'new-1']);

    failing = false;
    calls.length = 0;
    const done = await saveDraft(api, held, (next) => {
      held = next;
    });
    expect(calls).toEqual([
      ['DELETE', 'emails', 'e1'],
      [
        'PUT',
        'organizations',
        'o1',
        { organization: 'Kilima Ltd', job_title: 'Lead Analyst', department: '' },
      ],
      ['POST', 'urls', { label: 'Website', url: 'https://kilima.example' }],
    ]);
    expect(done.lists.emails).toEqual([]);
    expect(hasChanges(done)).toBe(false);

    calls.length = 0;
    await saveDraft(api, done, () => undefined);
    expect(calls).toEqual([]);
  });

  it.each([
    ['a new phone without a number', 'phones', { phone_number: '  ' }],
    ['a new address with only a postcode', 'addresses', { postal_code: '11101' }],
    ['a social profile without a handle', 'social', { handle: '' }],
    ['a new organisation without its name', 'organizations', { job_title: 'CTO' }],
  ] as const)('does not send %s', async (_, list, fields) => {
    const { api, calls } = fakeApi();
    await saveDraft(api, withRow(draftFrom(loaded), list, fields), () => undefined);
    expect(calls).toEqual([]);
  });

  it('makes no call for a row added and removed before saving', async () => {
    const { api, calls } = fakeApi();
    const draft = withRow(draftFrom(loaded), 'phones', { phone_number: '+255 1' });
    const removed = {
      ...draft,
      lists: {
        ...draft.lists,
        phones: draft.lists.phones.map((row) =>
          row.saved === null ? { ...row, deleted: true } : row,
        ),
      },
    };
    const done = await saveDraft(api, removed, () => undefined);
    expect(calls).toEqual([]);
    expect(done.lists.phones.map((row) => row.id)).toEqual(['p1']);
  });

  it('sends an emptied field of an existing row so the service clears it', async () => {
    const { api, calls } = fakeApi();
    const draft = draftFrom(loaded);
    const edited = {
      ...draft,
      basics: { display_name: 'Neema M.', birthday: '', notes: '' },
      lists: {
        ...draft.lists,
        organizations: draft.lists.organizations.map((row) => ({
          ...row,
          fields: { ...row.fields, job_title: '' },
        })),
      },
    };
    await saveDraft(api, edited, () => undefined);
    expect(calls).toEqual([
      ['PUT edit', 'c1', { display_name: 'Neema M.', birthday: '', notes: '' }],
      ['PUT', 'organizations', 'o1', { organization: 'Kilima Ltd', job_title: '', department: '' }],
    ]);
  });
});
