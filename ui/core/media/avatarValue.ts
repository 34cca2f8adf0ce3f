/** The prefix of an emoji avatar value ("emoji:" + one emoji). */
export const EMOJI_AVATAR_PREFIX = 'emoji:';

export type Avatar =
  { kind: 'emoji'; emoji: string } | { kind: 'image'; url: string } | { kind: 'initials' };

/** How an avatar value shows: an emoji, an image address, or (anything else) initials. */
export function readAvatarValue(value: string | null | undefined): Avatar {
  if (value?.startsWith(EMOJI_AVATAR_PREFIX)) {
    const emoji = value.slice(EMOJI_AVATAR_PREFIX.length);
    if (emoji !== '') return { kind: 'emoji', emoji };
  } else if (value?.startsWith('http')) {
    return { kind: 'image', url: value };
  }
  return { kind: 'initials' };
}

export const emojiAvatarValue = (emoji: string): string => EMOJI_AVATAR_PREFIX + emoji;
