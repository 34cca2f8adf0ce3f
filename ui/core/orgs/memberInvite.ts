/** Name fields of "Register New Member" prefilled from what the admin searched for. */
export function namesFromSearch(search: string): {
  firstName: string;
  middleName: string;
  lastName: string;
} {
  const words = search.trim().split(/\s+/).filter(Boolean);
  const [first = '', second = '', third = ''] = words;
  if (words.length >= 3) return { firstName: first, middleName: second, lastName: third };
  return { firstName: first, middleName: '', lastName: second };
}

export interface InviteForm {
  firstName: string;
  middleName: string;
  lastName: string;
  email: string;
}

export interface InviteRegistration {
  username: string;
  display_name: string;
  email: string;
  password: string;
  device_id: string;
}

/** Fixed start of a generated password (the service's password rules want a letter mix). */
export const INVITE_PASSWORD_PREFIX = 'Vm#1';

/**
 * The invited member's first password: the prefix and 128 random bits as hex. It is never shown
 * or logged; the member sets their own through password recovery.
 */
export function generateInvitePassword(random: Crypto = crypto): string {
  const bytes = random.getRandomValues(new Uint8Array(16));
  const hex = Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('');
  return INVITE_PASSWORD_PREFIX + hex;
}

/** Checks the form and builds the registration, or names what is wrong. */
export function buildInviteRegistration(
  form: InviteForm,
  now: number = Date.now(),
  password: string = generateInvitePassword(),
): InviteRegistration | { error: string } {
  const displayName = [form.firstName, form.middleName, form.lastName]
    .map((part) => part.trim())
    .filter(Boolean)
    .join(' ')
    .split(/\s+/)
    .filter(Boolean);
  if (displayName.length < 2 || displayName.length > 3) {
    return {
      error:
        'Display name must have 2 or 3 names (first name, optional middle name, and last name)',
    };
  }
  const email = form.email.trim().toLowerCase();
  const atIndex = email.indexOf('@');
  const localPart = atIndex === -1 ? email : email.slice(0, atIndex);
  const username = localPart.trim().replace(/[^a-z0-9_.-]/g, '');
  if (username === '') return { error: 'Invalid email address' };
  return {
    username,
    display_name: displayName.join(' '),
    email,
    password,
    device_id: `org-invite-${now}`,
  };
}
