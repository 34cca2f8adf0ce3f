import { EMOJI_CATEGORIES } from './categories';
import type { EmojiCatalogue, EmojiEntry } from './catalogue';

let pending: Promise<EmojiCatalogue> | null = null;

/**
 * The picker's emojis. The data set is large, so it is fetched as a chunk of its own the first
 * time the picker opens, not with the first screen; a failed fetch is tried again next time.
 */
export function loadEmojiCatalogue(): Promise<EmojiCatalogue> {
  pending ??= import('./catalogue').then(
    (module) => module.catalogue,
    (error: unknown) => {
      pending = null;
      throw error;
    },
  );
  return pending;
}

const wordsOf = (text: string): string[] => text.toLowerCase().split(/[^\p{L}\p{N}]+/u);

/**
 * Emojis of every category, in category order, where each word of the query starts a word of the
 * emoji's name or keywords ("cat" finds "cat face", not "intoxicated").
 */
export function searchEmojis(catalogue: EmojiCatalogue, query: string): EmojiEntry[] {
  const words = wordsOf(query).filter(Boolean);
  if (words.length === 0) return [];
  const matches = (entry: EmojiEntry) => {
    const own = [entry.label, ...entry.tags].flatMap(wordsOf);
    return words.every((word) => own.some((candidate) => candidate.startsWith(word)));
  };
  return EMOJI_CATEGORIES.flatMap((category) => catalogue[category.id].filter(matches));
}
