const SLUG_MAX_LENGTH = 50;

/** The slug suggested while the organisation's name is typed. */
export function slugFromName(name: string): string {
  return name
    .toLowerCase()
    .replace(/[^a-z0-9\s-]/g, '')
    .replace(/\s+/g, '-')
    .replace(/-+/g, '-')
    .slice(0, SLUG_MAX_LENGTH);
}

/** What the slug field keeps of what is typed into it. */
export function typedSlug(text: string): string {
  return text.toLowerCase().replace(/[^a-z0-9-]/g, '');
}

/** The slug sent to the service: nothing but a-z, 0-9 and "-". */
export function submittedSlug(slug: string): string {
  return slug
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9-]/g, '-');
}

/** Address prefix shown before slugs. */
export const PUBLIC_ADDRESS_PREFIX = 'velmora.app/';
