import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { DuplicatesPanel } from './DuplicatesPanel';

type Options = { method?: string; body?: string };
const client = vi.hoisted(() => ({
  request: vi.fn<(path: string, options?: Options) => Promise<unknown>>(),
  requestList: vi.fn<(path: string, options?: Options) => Promise<unknown[]>>(),
}));
vi.mock('../../../core/api/client', () => ({ api: client }));

const pair = {
  id: 'pair-1',
  score: 0.695,
  signals: { phone: true, email: 0, name: true },
  suggested_primary_id: 'b',
  contact_a: {
    id: 'a',
    display_name: 'Asha Mrema',
    phones: ['+255 1', '+255 2'],
    emails: [],
    organizations: [],
    field_count: 2,
  },
  contact_b: {
    id: 'b',
    display_name: 'Asha M.',
    phones: ['+255 2'],
    emails: ['asha@x.example'],
    organizations: [],
    field_count: 1,
  },
};
const weaker = {
  ...pair,
  id: 'pair-2',
  score: 0.41,
  contact_a: { id: 'c', display_name: 'Cy' },
  contact_b: { id: 'd', display_name: 'Di' },
};

let pairs: unknown[] = [];
let release: (() => void) | null = null;

beforeEach(() => {
  vi.clearAllMocks();
  pairs = [weaker, pair];
  client.requestList.mockImplementation((path) =>
    Promise.resolve(path === '/contacts/duplicates' ? pairs : []),
  );
  client.request.mockImplementation((path) => {
    if (path === '/contacts/duplicates/pair-1/merge')
      return new Promise((resolve) => {
        release = () => {
          pairs = [weaker];
          resolve({});
        };
      });
    return Promise.resolve({ count: 1 });
  });
});

describe('duplicates panel', () => {
  it('reads 70% from the rounded score while the dialog calls 0.695 "Medium", and merges', async () => {
    const user = userEvent.setup();
    render(<DuplicatesPanel />);
    const rows = await screen.findAllByTestId('duplicate-pair');
    expect(rows.map((row) => within(row).getByText(/% match$/).textContent)).toEqual([
      '70% match',
      '41% match',
    ]);
    expect(rows[0]).toHaveAttribute('data-tone', 'good');
    expect(within(rows[0] as HTMLElement).getByText('Phone')).toBeInTheDocument();
    expect(within(rows[0] as HTMLElement).queryByText('Email')).toBeNull();

    await user.click(within(rows[0] as HTMLElement).getByRole('button', { name: 'Review' }));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Medium match — 70%')).toBeInTheDocument();
    const cards = within(dialog).getAllByTestId('merge-card');
    expect(cards[1]).toHaveAttribute('aria-pressed', 'true');
    expect(within(cards[1] as HTMLElement).getByText('Suggested')).toBeInTheDocument();
    expect(within(cards[0] as HTMLElement).getByText('+255 2')).toHaveAttribute(
      'data-shared',
      'true',
    );
    expect(within(dialog).getByText('+255 1, +255 2')).toBeInTheDocument();

    await user.click(cards[0] as HTMLElement);
    const preview = within(dialog).getByRole('region', { name: 'Merged Result Preview' });
    expect(within(preview).getByText('(primary)').parentElement).toHaveTextContent('Asha Mrema');
    await user.click(within(dialog).getByRole('button', { name: 'Merge' }));
    expect(within(dialog).getByRole('button', { name: 'Merging…' })).toBeDisabled();
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toBeDisabled();
    expect(within(dialog).getByRole('button', { name: 'Dismiss' })).toBeDisabled();
    await user.click(document.body);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(client.request).toHaveBeenCalledWith('/contacts/duplicates/pair-1/merge', {
      method: 'POST',
      body: '{"primary_contact_id":"a"}',
    });

    release?.();
    await waitFor(() => {
      expect(screen.queryByRole('dialog')).toBeNull();
    });
    await waitFor(() => {
      expect(screen.getAllByTestId('duplicate-pair')).toHaveLength(1);
    });
  });

  it('keeps the dialog open with the service text when a merge fails', async () => {
    const user = userEvent.setup();
    client.request.mockRejectedValue(new Error('Contact was already merged'));
    render(<DuplicatesPanel />);
    const rows = await screen.findAllByTestId('duplicate-pair');
    await user.click(within(rows[0] as HTMLElement).getByRole('button', { name: 'Review' }));
    await user.click(screen.getByRole('button', { name: 'Merge' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Contact was already merged');
    expect(screen.getByRole('button', { name: 'Merge' })).toBeEnabled();
  });
});
