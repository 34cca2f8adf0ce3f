import { describe, expect, it } from 'vitest';
import type { Conversation } from '../chat/types';
import { matchesUser, otherUsers, pickerCandidates, type CandidateSources } from './participants';

const direct = (partner: string): Conversation => ({
  id: `c-${partner}`,
  conversation_type: 'direct',
  members: [{ user_id: 'me' }, { user_id: partner }],
  updated_at: '',
});

const sources = (overrides: Partial<CandidateSources> = {}): CandidateSources => ({
  contacts: [
    { id: 'bo', display_name: 'Bo (address book)' },
    { id: 'me', display_name: 'Me' },
    { id: 'ana', display_name: 'Ana' },
  ],
  conversations: [
    direct('cy'),
    direct('bo'),
    direct('uncached'),
    { ...direct('dee'), conversation_type: 'group' },
  ],
  users: {
    bo: { id: 'bo', display_name: 'Bo Chen', username: 'bochen' },
    cy: { id: 'cy', display_name: 'Cy Park', username: 'cyp' },
    dee: { id: 'dee', display_name: 'Dee' },
  },
  myId: 'me',
  chosenIds: new Set(['ana']),
  ...overrides,
});

describe('participant candidates', () => {
  it('lists contacts then direct partners, once each, never the user or the chosen', () => {
    const list = pickerCandidates(sources());
    expect(list.map((user) => user.display_name)).toEqual(['Bo Chen', 'Cy Park']);
  });

  it.each([
    ['CHEN', true],
    ['boch', true],
    ['park', false],
    ['  ', true],
  ])('matches %j against name or username', (text, expected) => {
    expect(matchesUser({ id: 'bo', display_name: 'Bo Chen', username: 'bochen' }, text)).toBe(
      expected,
    );
  });

  it('lists as other users only those found who are not offered, chosen or the user', () => {
    const found = [
      { id: 'me' },
      { id: 'ana' },
      { id: 'bo' },
      { id: 'zed', display_name: 'Zed' },
      { id: 'zed', display_name: 'Zed' },
    ];
    expect(otherUsers(found, sources()).map((user) => user.id)).toEqual(['zed']);
  });
});
