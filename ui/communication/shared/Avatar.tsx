import { Users } from 'lucide-react';
import { useState } from 'react';
import { readAvatarValue } from '../../core/media/avatarValue';
import { useAuthorizedImage } from '../../core/media/useAuthorizedImage';
import { PRESENCE_DOT } from '../presence/presence';

export type AvatarSize = 'xs' | 'sm' | 'md' | 'lg' | 'xl';

const BOX: Record<AvatarSize, string> = {
  xs: 'h-6 w-6 text-[10px]',
  sm: 'h-8 w-8 text-xs',
  md: 'h-10 w-10 text-sm',
  lg: 'h-14 w-14 text-lg',
  xl: 'h-24 w-24 text-3xl',
};
const EMOJI: Record<AvatarSize, string> = {
  xs: 'text-sm',
  sm: 'text-base',
  md: 'text-xl',
  lg: 'text-3xl',
  xl: 'text-5xl',
};
const DOT: Record<AvatarSize, string> = {
  xs: 'h-2 w-2',
  sm: 'h-2.5 w-2.5',
  md: 'h-3 w-3',
  lg: 'h-3.5 w-3.5',
  xl: 'h-5 w-5',
};

/** First letter of each word, upper-cased, at most two. */
function initialsOf(name: string): string {
  return name
    .split(' ')
    .filter((word) => word !== '')
    .map((word) => Array.from(word)[0]?.toUpperCase() ?? '')
    .join('')
    .slice(0, 2);
}

interface Props {
  value?: string | null;
  name: string;
  size?: AvatarSize;
  /** Groups without a picture show a group icon instead of initials. */
  group?: boolean;
  /** The presence whose dot to show; only "online" (or `dotAlways`) shows one. */
  presence?: string;
  /** Show the dot of every known presence colour, not only the green one. */
  dotAlways?: boolean;
  /** Background of the initials disc (a sender colour, say). */
  tint?: string;
}

/** A user's or a group's picture: an emoji, a stored image, or initials. */
export function Avatar({
  value,
  name,
  size = 'md',
  group = false,
  presence,
  dotAlways,
  tint,
}: Props) {
  const avatar = readAvatarValue(value);
  const image = useAuthorizedImage(avatar.kind === 'image' ? avatar.url : null);
  const [broken, setBroken] = useState<string | null>(null);
  const dot =
    presence === undefined
      ? undefined
      : dotAlways
        ? PRESENCE_DOT[presence]
        : presence === 'online'
          ? PRESENCE_DOT.online
          : undefined;
  const box = `relative inline-flex shrink-0 select-none items-center justify-center rounded-full ${BOX[size]}`;
  let face;
  if (avatar.kind === 'emoji') {
    face = (
      <span
        className={`flex h-full w-full items-center justify-center rounded-full bg-primary/10 ${EMOJI[size]}`}
      >
        {avatar.emoji}
      </span>
    );
  } else if (avatar.kind === 'image' && image.src !== null && image.src !== broken) {
    const src = image.src;
    face = (
      <img
        src={src}
        alt=""
        className="h-full w-full rounded-full object-cover"
        onError={() => {
          setBroken(src);
        }}
      />
    );
  } else {
    face = (
      <span
        className="flex h-full w-full items-center justify-center rounded-full bg-primary/15 font-semibold text-primary"
        style={tint === undefined ? undefined : { backgroundColor: tint, color: 'white' }}
      >
        {group ? <Users className="h-1/2 w-1/2" aria-hidden /> : initialsOf(name) || '?'}
      </span>
    );
  }
  return (
    <span className={box} role="img" aria-label={name === '' ? 'Avatar' : name}>
      {face}
      {dot === undefined ? null : (
        <span
          className={`absolute bottom-0 right-0 rounded-full ring-2 ring-background ${DOT[size]} ${dot}`}
          aria-label={presence === 'online' ? 'online' : presence}
        />
      )}
    </span>
  );
}
