import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SearchableDropdown, SEARCHABLE_LIST_ID, type SearchOption } from './SearchableDropdown';

const PEOPLE: SearchOption[] = [
  { value: 'u1', label: 'Ana Lima', sublabel: 'IT' },
  { value: 'u2', label: 'Ben Okafor' },
  { value: 'u3', label: 'Chen Wei' },
];

let onSearch: ReturnType<typeof vi.fn<(text: string) => Promise<SearchOption[]>>>;
let onChange: ReturnType<typeof vi.fn<(value: string) => void>>;

/** Answers with the people whose name contains the text; "u3" only for a typed search. */
const byName = (text: string) =>
  Promise.resolve(
    PEOPLE.filter(
      (person) =>
        (text !== '' || person.value !== 'u3') &&
        person.label.toLowerCase().includes(text.toLowerCase()),
    ),
  );

function Harness({ initial = '' }: { initial?: string }) {
  const [value, setValue] = useState(initial);
  return (
    <>
      <SearchableDropdown
        aria-label="Assignee"
        value={value}
        onSearch={onSearch}
        onChange={(next) => {
          onChange(next);
          setValue(next);
        }}
      />
      <p>outside</p>
    </>
  );
}

const field = () => screen.getByRole('combobox', { name: 'Assignee' });
const list = () => document.getElementById(SEARCHABLE_LIST_ID);
const flush = () => act(() => vi.advanceTimersByTimeAsync(0));
const wait = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

beforeEach(() => {
  vi.useFakeTimers();
  onSearch = vi.fn(byName);
  onChange = vi.fn();
});
afterEach(() => {
  vi.useRealTimers();
});

// Plain events under fake timers keep the debounce timing exact.
const press = (element: Element) => {
  fireEvent.mouseDown(element);
  fireEvent.click(element);
};
const typeText = (text: string) => fireEvent.change(field(), { target: { value: text } });
const key = (name: string) =>
  fireEvent.keyDown(document.activeElement ?? document.body, { key: name });
const option = (name: string) => screen.getByRole('option', { name });

async function openIt() {
  press(field());
  await wait(300);
}

describe('SearchableDropdown', () => {
  it('searches once on mount and shows the empty label until the value turns up', async () => {
    render(<Harness initial="u3" />);
    await flush();
    expect(onSearch.mock.calls).toEqual([['']]);
    expect(field()).toHaveTextContent('None');

    await openIt();
    typeText('chen');
    await wait(300);
    press(option('Chen Wei'));
    expect(field()).toHaveTextContent('Chen Wei');
  });

  it('waits for a pause in typing, and says why the list is empty', async () => {
    render(<Harness />);
    await flush();
    press(field());
    expect(onSearch).toHaveBeenCalledTimes(1);
    await wait(50);
    expect(field()).toHaveFocus();
    expect(field()).toHaveAttribute('placeholder', 'Select...');
    await wait(249);
    expect(onSearch).toHaveBeenCalledTimes(1);
    await wait(1);
    expect(onSearch.mock.calls).toEqual([[''], ['']]);

    typeText('z');
    await wait(200);
    typeText('zz');
    await wait(299);
    expect(onSearch).toHaveBeenCalledTimes(2);
    await wait(1);
    expect(onSearch.mock.calls).toEqual([[''], [''], ['zz']]);
    expect(list()).toHaveTextContent('No results found');

    onSearch.mockResolvedValue([]);
    typeText('');
    await wait(300);
    expect(list()).toHaveTextContent('No options available');

    onSearch.mockRejectedValue(new Error('offline'));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    typeText('a');
    await wait(300);
    expect(list()).toHaveTextContent('No results found');
  });

  it('lists the empty entry, then the options with sublabels, the chosen one marked', async () => {
    render(<Harness initial="u2" />);
    await flush();
    await openIt();
    const entries = screen.getAllByRole('option');
    expect(entries.map((entry) => entry.textContent)).toEqual(['None', 'Ana LimaIT', 'Ben Okafor']);
    expect(entries[2]).toHaveAttribute('aria-selected', 'true');
    expect(list()?.parentElement).toBe(document.body);
    expect(list()).toHaveStyle({ maxHeight: '208px', minWidth: '180px' });

    press(option('None'));
    expect(onChange).toHaveBeenLastCalledWith('');
    expect(field()).toHaveTextContent('None');
    expect(list()).toBeNull();
  });

  it('clears the value and searches again with the empty text', async () => {
    render(<Harness initial="u1" />);
    await flush();
    expect(field()).toHaveTextContent('Ana Lima');
    press(screen.getByRole('button', { name: 'Clear selection' }));
    await flush();
    expect(onChange).toHaveBeenLastCalledWith('');
    expect(onSearch.mock.calls).toEqual([[''], ['']]);
    expect(field()).toHaveTextContent('None');
    expect(screen.queryByRole('button', { name: 'Clear selection' })).not.toBeInTheDocument();
  });

  it.each<[string, () => void]>([
    ['a press outside', () => fireEvent.mouseDown(screen.getByText('outside'))],
    ['Escape', () => key('Escape')],
  ])('closes on %s without choosing, but not on a press in the list', async (_, closeIt) => {
    render(<Harness />);
    await flush();
    await openIt();
    fireEvent.mouseDown(list() as HTMLElement);
    expect(list()).not.toBeNull();
    closeIt();
    expect(list()).toBeNull();
    expect(field()).toHaveAttribute('aria-expanded', 'false');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('moves through the entries with the arrow keys and chooses with Enter', async () => {
    render(<Harness />);
    await flush();
    field().focus();
    key('ArrowDown');
    await wait(300);
    const active = () =>
      document.getElementById(field().getAttribute('aria-activedescendant') ?? '');
    key('ArrowDown');
    expect(active()).toHaveTextContent('None');
    key('ArrowDown');
    key('ArrowDown');
    expect(active()).toHaveTextContent('Ben Okafor');
    key('ArrowUp');
    expect(active()).toHaveTextContent('Ana Lima');
    key('Enter');
    await flush();
    expect(onChange).toHaveBeenCalledWith('u1');
    expect(field()).toHaveTextContent('Ana Lima');
    expect(field()).toHaveFocus();
  });

  it('keeps only the newest answer when searches overlap', async () => {
    let answerSlow: (options: SearchOption[]) => void = () => undefined;
    onSearch.mockImplementation((text) =>
      text === 'a'
        ? new Promise((resolve) => {
            answerSlow = resolve;
          })
        : byName(text),
    );
    render(<Harness />);
    await flush();
    await openIt();
    typeText('a');
    await wait(300);
    typeText('an');
    await wait(300);
    answerSlow(PEOPLE);
    await flush();
    expect(screen.getAllByRole('option').map((entry) => entry.textContent)).toEqual([
      'None',
      'Ana LimaIT',
    ]);
  });
});
