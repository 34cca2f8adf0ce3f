export { EMOJI_CATEGORIES, type EmojiCategory, type EmojiCategoryId } from './categories';
export type { EmojiCatalogue, EmojiEntry } from './catalogue';
export { EmojiPicker, type EmojiPickerProps } from './EmojiPicker';
export { insertAtCaret, placeCaret, type CaretInsert } from './insertAtCaret';
export { loadEmojiCatalogue, searchEmojis } from './loadCatalogue';
