/** A Velmora account as the contacts endpoints carry it. */
export interface ContactUser {
  id: string;
  username?: string;
  display_name?: string;
  avatar_url?: string | null;
  status_text?: string | null;
  email?: string | null;
}

/** A Velmora user the signed-in user added (GET /contacts). */
export interface PlatformContact {
  user: ContactUser;
  is_blocked?: boolean;
  is_favorite?: boolean;
  added_at?: string;
}

/** One entry of the merged address book (GET /contacts/all). */
export interface UnifiedContact {
  contact_id?: string | null;
  user?: ContactUser | null;
  display_name?: string | null;
  avatar_url?: string | null;
  email?: string | null;
  phone?: string | null;
  organization?: string | null;
  job_title?: string | null;
  source?: string | null;
  is_favorite?: boolean;
  is_blocked?: boolean;
}

export interface PhoneRecord {
  id: string;
  label?: string;
  phone_number?: string;
  is_primary?: boolean;
}
export interface EmailRecord {
  id: string;
  label?: string;
  email_address?: string;
  is_primary?: boolean;
}
export interface AddressRecord {
  id: string;
  label?: string;
  street?: string;
  city?: string;
  state?: string;
  postal_code?: string;
  country?: string;
}
export interface OrganizationRecord {
  id: string;
  organization?: string;
  job_title?: string;
  department?: string;
}
export interface DateRecord {
  id: string;
  label?: string;
  date_value?: string;
}
export interface UrlRecord {
  id: string;
  label?: string;
  url?: string;
}
export interface SocialRecord {
  id: string;
  platform?: string;
  handle?: string;
}

/** The seven sub-record lists of a contact, in the order the editor saves them. */
export const SUB_LISTS = [
  'phones',
  'emails',
  'addresses',
  'organizations',
  'dates',
  'urls',
  'social',
] as const;
export type SubList = (typeof SUB_LISTS)[number];

/** A sub-record of any list: its id and its fields. */
export type SubRecord = { id: string } & Record<string, string | boolean | undefined>;

/** GET /contacts/{contact_id}/details. */
export interface ContactDetails {
  id: string;
  display_name?: string | null;
  avatar_url?: string | null;
  birthday?: string | null;
  notes?: string | null;
  phones?: PhoneRecord[];
  emails?: EmailRecord[];
  addresses?: AddressRecord[];
  organizations?: OrganizationRecord[];
  dates?: DateRecord[];
  urls?: UrlRecord[];
  social?: SocialRecord[];
}

export interface ContactGroup {
  id: string;
  name: string;
  description?: string | null;
  color?: string | null;
  member_count?: number;
}

export interface GroupMember {
  contact_id?: string | null;
  id?: string | null;
}

/** One side of a likely duplicate. */
export interface DuplicateContact {
  id: string;
  display_name?: string | null;
  avatar_url?: string | null;
  phones?: string[];
  emails?: string[];
  organizations?: string[];
  field_count?: number;
}

export interface DuplicatePair {
  id: string;
  contact_a: DuplicateContact;
  contact_b: DuplicateContact;
  score: number;
  signals?: Record<string, boolean | number | undefined>;
  suggested_primary_id?: string | null;
}

export interface RecentMerge {
  id: string;
  primary_name?: string | null;
  secondary_name?: string | null;
  merged_at?: string;
}

export interface GoogleSyncStatus {
  account_id: string;
  total_synced?: number;
  last_sync_at?: string | null;
}

/** What the list and the details pane share: who is shown, and their contact record if any. */
export interface SelectedContact {
  user: ContactUser;
  contactId: string | null;
}
