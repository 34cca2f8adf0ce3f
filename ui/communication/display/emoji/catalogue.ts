import data from 'emojibase-data/en/data.json';
import { EMOJI_CATEGORIES, type EmojiCategory, type EmojiCategoryId } from './categories';

export interface EmojiEntry {
  emoji: string;
  /** The emoji's name, such as "grinning face". */
  label: string;
  /** Words it is found by. */
  tags: readonly string[];
}

export type EmojiCatalogue = Readonly<Record<EmojiCategoryId, readonly EmojiEntry[]>>;

/** The fields of a data set record the picker reads. */
export interface EmojiRecord {
  emoji: string;
  label: string;
  tags?: string[];
  group?: number;
  subgroup?: number;
}

function belongs(record: EmojiRecord, category: EmojiCategory): boolean {
  if (record.group !== category.group) return false;
  if (category.subgroups === undefined) return true;
  const [first, last] = category.subgroups;
  return record.subgroup !== undefined && record.subgroup >= first && record.subgroup <= last;
}

/** Each category's first emojis in the data set's order, as many as the category shows. */
export function buildCatalogue(records: readonly EmojiRecord[]): EmojiCatalogue {
  const catalogue = {} as Record<EmojiCategoryId, EmojiEntry[]>;
  for (const category of EMOJI_CATEGORIES) {
    catalogue[category.id] = records
      .filter((record) => belongs(record, category))
      .slice(0, category.count)
      .map((record) => ({ emoji: record.emoji, label: record.label, tags: record.tags ?? [] }));
  }
  return catalogue;
}

export const catalogue: EmojiCatalogue = buildCatalogue(data);
