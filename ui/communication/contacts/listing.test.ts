import { describe, expect, it } from 'vitest';
import { inGroup, letterSections, listedEntries, matchesText, selectionOf } from './listing';
import type { UnifiedContact } from './types';

const entry = (display_name: string, more: Partial<UnifiedContact> = {}): UnifiedContact => ({
  contact_id: `c-${display_name}`,
  display_name,
  source: 'google',
  ...more,
});

describe('the contact list', () => {
  it('sorts by name in locale order under one heading per first letter, blocked ones left out', () => {
    const list = listedEntries([
      entry('zawadi'),
      entry('Émile Roux'),
      entry('Baraka'),
      entry(''),
      entry('Eva'),
      entry('amani', { is_blocked: true }),
      entry('Amina'),
      entry('ezra'),
      entry('7 Eleven'),
    ]);
    expect(
      letterSections(list).map((section) => [
        section.letter,
        section.entries.map((e) => e.display_name),
      ]),
    ).toEqual([
      ['#', ['']],
      ['7', ['7 Eleven']],
      ['A', ['Amina']],
      ['B', ['Baraka']],
      ['É', ['Émile Roux']],
      ['E', ['Eva', 'ezra']],
      ['Z', ['zawadi']],
    ]);
  });

  it.each([
    ['name, any case', 'NEEMA', true],
    ['username', 'nmushi', true],
    ['e-mail', 'kilima.example', true],
    ['phone', '700 123', true],
    ['organisation (not searched)', 'Kilima Ltd', false],
    ['blank text', '   ', true],
  ])('filters by %s', (_, text, shown) => {
    const neema = entry('Neema Mushi', {
      user: { id: 'u1', username: 'nmushi' },
      email: 'neema@kilima.example',
      phone: '+255 700 123 456',
      organization: 'Kilima Ltd',
    });
    expect(matchesText(neema, text)).toBe(shown);
  });

  it('restricts to group members by contact id, else by user id', () => {
    const byContact = entry('A', { contact_id: 'k1' });
    const byUser = entry('B', { contact_id: null, user: { id: 'u2' } });
    const outside = entry('C', { contact_id: 'k3', user: { id: 'u3' } });
    expect(inGroup([byContact, byUser, outside], new Set(['k1', 'u2']))).toEqual([
      byContact,
      byUser,
    ]);
    expect(inGroup([byContact, outside], null)).toHaveLength(2);
  });

  it('stands in a user for an address-book entry without a Velmora account', () => {
    const person = entry('Rehema', {
      contact_id: 'k9',
      phone: '+255 1',
      organization: 'Tumaini',
      job_title: 'Nurse',
    });
    const chosen = selectionOf(person);
    expect(chosen.contactId).toBe('k9');
    expect(chosen.user).toMatchObject({
      id: '',
      username: '+255 1',
      status_text: 'Tumaini · Nurse',
    });
    expect(selectionOf(person, true).user.status_text).toBe('Tumaini');
  });
});
