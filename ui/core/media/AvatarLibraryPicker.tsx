import { useState } from 'react';
import { AVATAR_LIBRARY } from './avatarLibrary';
import { readAvatarValue } from './avatarValue';

interface Props {
  /** The avatar value in use; its emoji is ringed. */
  current: string;
  onChoose: (emoji: string) => void;
}

/** The emoji avatar library: category tabs, then eight emoji to a row. */
export function AvatarLibraryPicker({ current, onChoose }: Props) {
  const currentAvatar = readAvatarValue(current);
  const currentEmoji = currentAvatar.kind === 'emoji' ? currentAvatar.emoji : null;
  const [categoryIndex, setCategoryIndex] = useState(() =>
    Math.max(
      0,
      AVATAR_LIBRARY.findIndex(
        (category) => currentEmoji !== null && category.emoji.includes(currentEmoji),
      ),
    ),
  );
  const category = AVATAR_LIBRARY[categoryIndex] ?? AVATAR_LIBRARY[0];
  if (category === undefined) return null;

  return (
    <div className="flex flex-col gap-3">
      <div role="tablist" aria-label="Avatar categories" className="flex flex-wrap gap-1">
        {AVATAR_LIBRARY.map((entry, index) => {
          const Icon = entry.icon;
          const selected = index === categoryIndex;
          return (
            <button
              key={entry.label}
              type="button"
              role="tab"
              aria-selected={selected}
              onClick={() => {
                setCategoryIndex(index);
              }}
              className={
                'flex items-center gap-1 rounded-md px-2 py-1 text-xs ' +
                (selected ? 'bg-primary text-primary-foreground' : 'hover:bg-accent')
              }
            >
              <Icon aria-hidden="true" className="h-3.5 w-3.5" />
              {entry.label}
            </button>
          );
        })}
      </div>
      <div className="grid grid-cols-8 gap-1">
        {category.emoji.map((emoji) => (
          <button
            key={emoji}
            type="button"
            aria-label={`Avatar ${emoji}`}
            aria-pressed={emoji === currentEmoji}
            onClick={() => {
              onChoose(emoji);
            }}
            className={
              'flex aspect-square items-center justify-center rounded-md text-2xl hover:bg-accent ' +
              (emoji === currentEmoji ? 'ring-2 ring-primary' : '')
            }
          >
            {emoji}
          </button>
        ))}
      </div>
    </div>
  );
}
