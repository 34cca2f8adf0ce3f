import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import type { RecipientSuggestion } from '../types';
import { RecipientInput } from './RecipientInput';

const PEOPLE: RecipientSuggestion[] = [
  { display_name: 'Ann Lee', email_address: 'ann@x.io', interaction_count: 4 },
  { display_name: 'Bo Chan', email_address: 'bo@x.io', interaction_count: 1 },
  { display_name: null, email_address: 'cy@x.io' },
];

function Field({
  search,
  initial = '',
}: {
  search: (text: string) => Promise<RecipientSuggestion[]>;
  initial?: string;
}) {
  const [value, setValue] = useState(initial);
  return (
    <div>
      <RecipientInput label="To" value={value} onChange={setValue} search={search} />
      <button type="button">elsewhere</button>
    </div>
  );
}

const setup = (initial = '') => {
  const search = vi.fn((text: string) => Promise.resolve(text === '' ? [] : PEOPLE));
  render(<Field search={search} initial={initial} />);
  const input = screen.getByRole('combobox', { name: 'To' });
  return { search, input, user: userEvent.setup() };
};

const highlighted = () =>
  screen
    .getAllByRole('option')
    .filter((option) => option.getAttribute('aria-selected') === 'true')
    .map((option) => option.textContent);

describe('RecipientInput', () => {
  it('searches the last segment once typing pauses, and shows the interaction count', async () => {
    const { search, input, user } = setup('bo@x.io, ');
    await user.type(input, 'an');
    await screen.findByRole('listbox');
    expect(search).toHaveBeenLastCalledWith('an');
    // Typing quickly searches once for the whole word, not once per key.
    expect(search.mock.calls.map(([text]) => text)).toEqual(['an']);
    // Bo is already in the field and is not offered again.
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
      'AAnn Leeann@x.io4x',
      'Ccy@x.io',
    ]);
  });

  it.each([
    ['↓ takes the first with Enter', ['{ArrowDown}', '{Enter}'], 'Ann Lee <ann@x.io>, '],
    ['↓↓ takes the second with Tab', ['{ArrowDown}', '{ArrowDown}', '{Tab}'], 'cy@x.io, '],
    ['↑ wraps to the last', ['{ArrowUp}', '{Enter}'], 'cy@x.io, '],
    [
      '↓↓↓ wraps to the first',
      ['{ArrowDown}', '{ArrowDown}', '{ArrowDown}', '{Enter}'],
      'Ann Lee <ann@x.io>, ',
    ],
  ])('%s', async (_name, keys, expected) => {
    const search = vi.fn(() =>
      Promise.resolve([PEOPLE[0], PEOPLE[2]].filter((item) => item !== undefined)),
    );
    render(<Field search={search} />);
    const input = screen.getByRole('combobox', { name: 'To' });
    const user = userEvent.setup();
    await user.type(input, 'x');
    await screen.findByRole('listbox');
    for (const key of keys) await user.keyboard(key);
    expect(input).toHaveValue(expected);
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
  });

  it('moves the highlight without taking anything until Enter', async () => {
    const { input, user } = setup();
    await user.type(input, 'a');
    await screen.findByRole('listbox');
    expect(highlighted()).toEqual([]);
    await user.keyboard('{ArrowDown}{ArrowDown}');
    expect(highlighted()).toEqual(['BBo Chanbo@x.io']);
    expect(input).toHaveValue('a');
  });

  it('Enter without a highlight searches at once and keeps the text', async () => {
    const { search, input } = setup();
    act(() => {
      input.focus();
    });
    fireEvent.change(input, { target: { value: 'ann' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    // At once, not after the pause.
    expect(search).toHaveBeenCalledWith('ann');
    await screen.findByRole('listbox');
    expect(input).toHaveValue('ann');
  });

  it.each([
    ['Escape', async (user: ReturnType<typeof userEvent.setup>) => user.keyboard('{Escape}')],
    [
      'a click outside',
      async (user: ReturnType<typeof userEvent.setup>) => user.click(screen.getByText('elsewhere')),
    ],
  ])('%s closes the suggestions', async (_name, act) => {
    const { input, user } = setup();
    await user.type(input, 'a');
    await screen.findByRole('listbox');
    await act(user);
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
    expect(input).toHaveValue('a');
  });

  it('a click on a suggestion takes it', async () => {
    const { input, user } = setup('bo@x.io, a');
    await user.click(input);
    fireEvent.change(input, { target: { value: 'bo@x.io, an' } });
    await screen.findByRole('listbox');
    await user.click(screen.getByText('Ann Lee'));
    expect(input).toHaveValue('bo@x.io, Ann Lee <ann@x.io>, ');
  });

  it('ignores an answer that arrives after a newer search', async () => {
    const pending: ((list: RecipientSuggestion[]) => void)[] = [];
    const search = vi.fn(
      () =>
        new Promise<RecipientSuggestion[]>((resolve) => {
          pending.push(resolve);
        }),
    );
    render(<Field search={search} />);
    const input = screen.getByRole('combobox', { name: 'To' });
    act(() => {
      input.focus();
    });
    fireEvent.change(input, { target: { value: 'a' } });
    await waitFor(() => {
      expect(pending).toHaveLength(1);
    });
    fireEvent.change(input, { target: { value: 'bo' } });
    await waitFor(() => {
      expect(pending).toHaveLength(2);
    });
    pending[1]?.([PEOPLE[1] as RecipientSuggestion]);
    await screen.findByRole('listbox');
    pending[0]?.(PEOPLE);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(screen.getAllByRole('option')).toHaveLength(1);
  });

  it('opens nothing for a field the user has already left', async () => {
    const { search, input, user } = setup();
    await user.type(input, 'an');
    await user.tab();
    await waitFor(() => {
      expect(search).toHaveBeenCalled();
    });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
  });

  it('logs a failed search and offers nothing', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    render(<Field search={() => Promise.reject(new Error('down'))} />);
    fireEvent.change(screen.getByRole('combobox', { name: 'To' }), { target: { value: 'a' } });
    await waitFor(() => {
      expect(error).toHaveBeenCalledWith('[EmailRecipientInput] search failed:', expect.any(Error));
    });
    expect(screen.queryByRole('listbox')).not.toBeInTheDocument();
    error.mockRestore();
  });
});
