import { useState } from 'react';
import { readAvatarValue } from '../media/avatarValue';
import { useAuthorizedImage } from '../media/useAuthorizedImage';

interface Props {
  value: string;
  /** The name whose first letter shows when there is no picture. */
  name: string;
}

/** The user's own picture, 96 pixels square: emoji, stored image, or first letter. */
export function ProfileAvatar({ value, name }: Props) {
  const avatar = readAvatarValue(value);
  const image = useAuthorizedImage(avatar.kind === 'image' ? avatar.url : null);
  const [brokenSrc, setBrokenSrc] = useState<string | null>(null);
  const box =
    'flex h-24 w-24 items-center justify-center overflow-hidden rounded-2xl bg-primary/10 text-primary';

  if (avatar.kind === 'emoji') {
    return (
      <div className={`${box} text-5xl`} role="img" aria-label="Profile picture">
        {avatar.emoji}
      </div>
    );
  }
  if (image.src !== null && image.src !== brokenSrc) {
    const src = image.src;
    return (
      <div className={box}>
        <img
          src={src}
          alt="Profile picture"
          className="h-full w-full object-cover"
          onError={() => {
            setBrokenSrc(src);
          }}
        />
      </div>
    );
  }
  return (
    <div className={`${box} text-4xl font-semibold`} role="img" aria-label="Profile picture">
      {(Array.from(name)[0] ?? '?').toUpperCase()}
    </div>
  );
}
