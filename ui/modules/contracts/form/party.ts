import type { PartyInput } from '../types';

// A party as typed into the form and as the service takes it.

export const EMPTY_PARTY: PartyInput = {
  name: '',
  role: 'CLIENT',
  emails: [],
  phones: [],
  address: null,
  representative: null,
};

/** The party as the service takes it: empty lists left out, empty texts sent as null. */
export function partyBody(party: PartyInput): Partial<PartyInput> {
  return {
    name: party.name.trim(),
    role: party.role,
    ...(party.emails.length === 0 ? {} : { emails: party.emails }),
    ...(party.phones.length === 0 ? {} : { phones: party.phones }),
    address: party.address?.trim() || null,
    representative: party.representative?.trim() || null,
  };
}

export interface PartyDrafts {
  email: string;
  phone: string;
}

export const NO_DRAFTS: PartyDrafts = { email: '', phone: '' };

/** The party with the e-mail and phone text still left in their boxes added to its lists. */
export function withDrafts(party: PartyInput, drafts: PartyDrafts): PartyInput {
  const add = (items: string[], text: string) =>
    text.trim() === '' || items.includes(text.trim()) ? items : [...items, text.trim()];
  return {
    ...party,
    emails: add(party.emails, drafts.email),
    phones: add(party.phones, drafts.phone),
  };
}
