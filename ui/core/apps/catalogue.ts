import type { ServiceRecord } from '../api/types';

export interface CatalogueApp {
  id: string;
  slug: string;
  name: string;
  description: string;
  long_description: string;
  category: string;
  icon_url: string | null;
  homepage_url: string | null;
  version: string;
  avg_rating: number;
  install_count: number;
  requires_org: boolean;
  permissions: string[];
}

export interface Review {
  user_id: string;
  rating: number;
  review_text: string | null;
  created_at: string;
}

export const CATEGORIES: readonly (readonly [string, string])[] = [
  ['all', 'All Apps'],
  ['productivity', 'Productivity'],
  ['human_resources', 'Human Resources'],
  ['it_management', 'IT Management'],
  ['finance', 'Finance'],
  ['sales', 'Sales'],
  ['customer_support', 'Customer Support'],
  ['communication', 'Communication'],
  ['analytics', 'Analytics'],
  ['security', 'Security'],
  ['custom', 'Custom'],
];

/** A category key as text: its first "_" becomes a space and each word starts with a capital. */
export function categoryText(key: string): string {
  return key.replace('_', ' ').replace(/\b[a-z]/g, (letter) => letter.toUpperCase());
}

const str = (value: unknown, fallback = ''): string =>
  typeof value === 'string' ? value : fallback;
const num = (value: unknown): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : 0;
const optionalStr = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;

/** One catalogue app from the service, with unreadable fields at their defaults. */
export function readCatalogueApp(record: ServiceRecord): CatalogueApp {
  return {
    id: str(record.id),
    slug: str(record.slug),
    name: str(record.name),
    description: str(record.description),
    long_description: str(record.long_description),
    category: str(record.category, 'custom'),
    icon_url: optionalStr(record.icon_url),
    homepage_url: optionalStr(record.homepage_url),
    version: str(record.version),
    avg_rating: Math.min(5, Math.max(0, num(record.avg_rating))),
    install_count: num(record.install_count),
    requires_org: record.requires_org === true,
    permissions: Array.isArray(record.permissions)
      ? record.permissions.filter((scope): scope is string => typeof scope === 'string')
      : [],
  };
}

/** The apps of a search answer (`{apps: [...]}` or a bare list). */
export function readSearchAnswer(answer: unknown): CatalogueApp[] {
  const list: unknown = Array.isArray(answer)
    ? answer
    : typeof answer === 'object' && answer !== null
      ? (answer as { apps?: unknown }).apps
      : null;
  if (!Array.isArray(list)) return [];
  return list
    .filter((item): item is ServiceRecord => typeof item === 'object' && item !== null)
    .map(readCatalogueApp);
}

export function readReview(record: ServiceRecord): Review | null {
  const rating = num(record.rating);
  if (typeof record.user_id !== 'string' || rating < 1 || rating > 5) return null;
  return {
    user_id: record.user_id,
    rating,
    review_text: optionalStr(record.review_text),
    created_at: str(record.created_at),
  };
}

/** Average, count, and per-rating counts (5 down to 1) of a list of reviews. */
export function reviewSummary(reviews: readonly Review[], fallbackAverage: number) {
  const counts = [5, 4, 3, 2, 1].map(
    (stars) =>
      [stars, reviews.filter((review) => Math.round(review.rating) === stars).length] as const,
  );
  const average =
    reviews.length === 0
      ? fallbackAverage
      : reviews.reduce((sum, review) => sum + review.rating, 0) / reviews.length;
  return { average, count: reviews.length, counts };
}

export const plural = (count: number, word: string) => `${count} ${word}${count === 1 ? '' : 's'}`;

export const RATING_NAMES = ['Poor', 'Fair', 'Good', 'Very Good', 'Excellent'] as const;

/** Only web addresses may be opened from third-party app data. */
export function isWebAddress(address: string | null | undefined): address is string {
  if (!address) return false;
  try {
    const { protocol } = new URL(address);
    return protocol === 'http:' || protocol === 'https:';
  } catch {
    return false;
  }
}
