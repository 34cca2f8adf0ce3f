import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { collectionLabel, destinationOf } from './collections';
import { emailDate } from './dates';
import { Snippet } from './Snippet';

describe('Snippet', () => {
  it.each([
    [
      'marked words',
      'the <mark>port</mark> of <mark>Dar</mark>',
      ['port', 'Dar'],
      'the port of Dar',
    ],
    [
      'a script tag',
      '<script>window.hit=1</script> <mark>x</mark>',
      ['x'],
      '<script>window.hit=1</script> x',
    ],
    [
      'an image with a handler',
      '<img src=x onerror="alert(1)"><mark>bad</mark>',
      ['bad'],
      '<img src=x onerror="alert(1)">bad',
    ],
    ['a mark left open', 'a <mark>b c', ['b c'], 'a b c'],
    ['a stray close', 'a</mark> b', [], 'a b'],
    ['a mark with attributes', '<mark class="x">no</mark>', [], '<mark class="x">no'],
  ])('shows %s as text with only the marks emphasised', (_, snippet, marked, shown) => {
    const { container } = render(<Snippet text={snippet} />);
    const paragraph = container.querySelector('p');
    expect(paragraph?.textContent).toBe(shown);
    expect([...container.querySelectorAll('mark')].map((mark) => mark.textContent)).toEqual(marked);
    expect(container.querySelectorAll('script, img, [onerror]')).toHaveLength(0);
    // Nothing but text and <mark> elements inside.
    expect([...(paragraph?.children ?? [])].every((child) => child.tagName === 'MARK')).toBe(true);
  });
});

describe('destinationOf', () => {
  it.each([
    ['emails', { thread_id: 't-9', id: 'e-1' }, { tab: 'mail', params: { threadId: 't-9' } }],
    ['contracts', { id: 'c-1' }, { tab: 'contracts', params: { contractId: 'c-1' } }],
    ['contacts', { id: 'k-1' }, { tab: 'contacts', params: { contactId: 'k-1' } }],
    [
      'sanarel_machines',
      { id: 7 },
      { tab: 'sanarel', params: { subtab: 'machines', machineId: '7' } },
    ],
    [
      'sanarel_facilities',
      { id: 'f' },
      { tab: 'sanarel', params: { subtab: 'facilities', facilityId: 'f' } },
    ],
    ['sanarel_faults', { id: 'x' }, { tab: 'sanarel', params: { subtab: 'faults', faultId: 'x' } }],
    ['sanarel_tasks', { id: 'y' }, { tab: 'sanarel', params: { subtab: 'tasks', taskId: 'y' } }],
    ['emails', { id: 'e-1' }, null],
    ['contacts', { id: '  ' }, null],
    ['invoices', { id: 'i-1' }, null],
    ['constructor', { id: 'i-1' }, null],
    ['__proto__', { id: 'i-1' }, null],
  ])('%s %j → %j', (collection, document, expected) => {
    expect(destinationOf(collection, document)).toEqual(expected);
  });

  it('labels known collections and leaves others under their own name', () => {
    expect(collectionLabel('sanarel_faults')).toBe('Faults');
    expect(collectionLabel('toString')).toBe('toString');
  });
});

describe('emailDate', () => {
  const now = new Date(2026, 11, 17, 15, 0, 0); // Thursday
  const at = (date: Date, unit: 'seconds' | 'ms' = 'seconds') =>
    unit === 'ms' ? date.getTime() : Math.floor(date.getTime() / 1000);
  const time = (date: Date) =>
    date.toLocaleTimeString(undefined, { hour: 'numeric', minute: '2-digit' });
  const morning = new Date(2026, 11, 17, 9, 5);

  it.each([
    ['seconds, same day', at(morning), time(morning)],
    ['milliseconds, same day', at(morning, 'ms'), time(morning)],
    ['seconds as text', String(at(morning)), time(morning)],
    ['one day ago', at(new Date(2026, 11, 16, 14, 0)), 'Yesterday'],
    [
      'three days ago',
      at(new Date(2026, 11, 14, 10, 0)),
      new Date(2026, 11, 14).toLocaleDateString(undefined, { weekday: 'short' }),
    ],
    [
      'a fortnight ago',
      at(new Date(2026, 11, 3, 10, 0)),
      new Date(2026, 11, 3).toLocaleDateString(undefined, { month: 'short', day: 'numeric' }),
    ],
    ['nothing', undefined, ''],
    ['not a number', 'soon', ''],
  ])('%s', (_, value, expected) => {
    expect(emailDate(value, now)).toBe(expected);
  });

  it('never reads seconds as milliseconds (which would land in 1970)', () => {
    expect(emailDate(at(new Date(2026, 0, 5)), now)).toBe(
      new Date(2026, 0, 5).toLocaleDateString(undefined, { month: 'short', day: 'numeric' }),
    );
  });
});
