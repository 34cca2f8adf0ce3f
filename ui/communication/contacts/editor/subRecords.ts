import type { SubList } from '../types';

export interface FieldSpec {
  name: string;
  placeholder: string;
  type?: 'text' | 'tel' | 'email' | 'url' | 'date';
}

export interface ListSpec {
  title: string;
  /** The field chosen from `choices` (a label, or the platform of a social profile). */
  choiceField: string | null;
  choices: readonly string[];
  fields: readonly FieldSpec[];
  /** Whether a new row says enough to be sent. */
  worthSending: (fields: Record<string, string>) => boolean;
}

const filled = (value: string | undefined): boolean => (value ?? '').trim() !== '';

/** The seven sub-record lists as the editor shows them, in the order they are saved. */
export const LIST_SPECS: Record<SubList, ListSpec> = {
  phones: {
    title: 'Phone Numbers',
    choiceField: 'label',
    choices: ['Mobile', 'Work', 'Home', 'Other'],
    fields: [{ name: 'phone_number', placeholder: 'Phone number', type: 'tel' }],
    worthSending: (row) => filled(row.phone_number),
  },
  emails: {
    title: 'Email Addresses',
    choiceField: 'label',
    choices: ['Personal', 'Work', 'Other'],
    fields: [{ name: 'email_address', placeholder: 'Email address', type: 'email' }],
    worthSending: (row) => filled(row.email_address),
  },
  addresses: {
    title: 'Addresses',
    choiceField: 'label',
    choices: ['Home', 'Work', 'Other'],
    fields: [
      { name: 'street', placeholder: 'Street' },
      { name: 'city', placeholder: 'City' },
      { name: 'state', placeholder: 'State / Region' },
      { name: 'postal_code', placeholder: 'Postal code' },
      { name: 'country', placeholder: 'Country' },
    ],
    worthSending: (row) => filled(row.street) || filled(row.city) || filled(row.country),
  },
  organizations: {
    title: 'Organizations',
    choiceField: null,
    choices: [],
    fields: [
      { name: 'organization', placeholder: 'Organization' },
      { name: 'job_title', placeholder: 'Job title' },
      { name: 'department', placeholder: 'Department' },
    ],
    worthSending: (row) => filled(row.organization),
  },
  dates: {
    title: 'Important Dates',
    choiceField: 'label',
    choices: ['Birthday', 'Anniversary', 'Other'],
    fields: [{ name: 'date_value', placeholder: 'Date', type: 'date' }],
    worthSending: (row) => filled(row.date_value),
  },
  urls: {
    title: 'URLs',
    choiceField: 'label',
    choices: ['Website', 'Blog', 'Other'],
    fields: [{ name: 'url', placeholder: 'https://', type: 'url' }],
    worthSending: (row) => filled(row.url),
  },
  social: {
    title: 'Social',
    choiceField: 'platform',
    choices: ['Twitter', 'LinkedIn', 'GitHub', 'Instagram', 'Facebook', 'Other'],
    fields: [{ name: 'handle', placeholder: 'Handle' }],
    worthSending: (row) => filled(row.platform) && filled(row.handle),
  },
};

/** The fields a row of this list is edited and sent with. */
export function editableFields(list: SubList): string[] {
  const spec = LIST_SPECS[list];
  return [
    ...(spec.choiceField === null ? [] : [spec.choiceField]),
    ...spec.fields.map((field) => field.name),
  ];
}
