import { FileDropZone } from '../../core/components/FileDropZone';
import { ImagePlus, LoaderCircle, Smile, Upload, type LucideIcon } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { api } from '../../core/api/client';
import { FormError } from '../../core/auth/formParts';
import { DialogFrame } from '../../core/components/DialogFrame';
import { AvatarLibraryPicker } from '../../core/media/AvatarLibraryPicker';
import { emojiAvatarValue } from '../../core/media/avatarValue';
import { Avatar } from '../shared/Avatar';
import { AVATAR_TYPES, avatarFileProblem } from './avatarFile';

type PickerTab = 'library' | 'upload';

const TABS: { key: PickerTab; label: string; icon: LucideIcon }[] = [
  { key: 'library', label: 'Avatar Library', icon: Smile },
  { key: 'upload', label: 'Upload Photo', icon: Upload },
];

const UPLOAD_FAILED = 'The photo could not be uploaded. Please try again.';
const SAVE_FAILED = 'The picture could not be saved. Please try again.';

interface Props {
  /** The picture in use: an image address, "emoji:" + emoji, or nothing. */
  current: string | null | undefined;
  /**
   * Takes the chosen value (an uploaded photo's address or "emoji:" + emoji). When it answers a
   * promise the dialog waits; a rejection keeps it open with the rejection's message.
   */
  onChoose: (value: string) => void | Promise<void>;
  onClose: () => void;
  /** Whose picture it is, for the initials of the preview. */
  name?: string;
  /** A group's picture shows a group icon when there is none. */
  group?: boolean;
}

const objectUrl = (file: File): string | null =>
  typeof URL.createObjectURL === 'function' ? URL.createObjectURL(file) : null;

/** "Choose Avatar": an emoji from the library or an uploaded photo. */
export function AvatarPickerDialog({
  current,
  onChoose,
  onClose,
  name = '',
  group = false,
}: Props) {
  const [tab, setTab] = useState<PickerTab>('library');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState<'uploading' | 'saving' | null>(null);
  const [preview, setPreview] = useState<string | null>(null);
  const open = useRef(true);

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  useEffect(
    () => () => {
      if (preview !== null) URL.revokeObjectURL(preview);
    },
    [preview],
  );

  const save = async (value: string) => {
    setBusy('saving');
    setError(null);
    try {
      await onChoose(value);
    } catch (failure) {
      if (!open.current) return;
      setError(failure instanceof Error && failure.message !== '' ? failure.message : SAVE_FAILED);
      setPreview(null);
      setBusy(null);
      return;
    }
    if (open.current) onClose();
  };

  const upload = async (file: File | undefined) => {
    if (file === undefined || busy !== null) return;
    const problem = avatarFileProblem(file);
    setError(problem);
    if (problem !== null) return;
    setPreview(objectUrl(file));
    setBusy('uploading');
    let value: string;
    try {
      const stored = await api.uploadFile(file);
      value = api.getDownloadUrl(stored.attachment_id);
    } catch (failure) {
      console.error('Failed to upload avatar:', failure);
      if (!open.current) return;
      setPreview(null);
      setBusy(null);
      setError(UPLOAD_FAILED);
      return;
    }
    if (open.current) await save(value);
  };

  return (
    <DialogFrame title="Choose Avatar" onClose={onClose} closeOnOutsideClick={busy === null}>
      <div className="flex flex-col items-center gap-2">
        <div className="relative">
          {preview !== null ? (
            <img
              src={preview}
              alt="New picture"
              className="h-24 w-24 rounded-full border object-cover"
            />
          ) : (
            <Avatar value={current} name={name} size="xl" group={group} />
          )}
          {busy !== null && (
            <span className="absolute inset-0 flex items-center justify-center rounded-full bg-background/60">
              <LoaderCircle aria-hidden="true" className="h-6 w-6 animate-spin text-primary" />
            </span>
          )}
        </div>
        <p className="text-xs text-muted-foreground">
          {busy === 'uploading'
            ? 'Uploading...'
            : busy === 'saving'
              ? 'Saving...'
              : 'Current picture'}
        </p>
      </div>

      <div role="tablist" className="grid grid-cols-2 gap-1 rounded-lg bg-muted p-1">
        {TABS.map(({ key, label, icon: Icon }) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            disabled={busy !== null}
            onClick={() => {
              setTab(key);
              setError(null);
            }}
            className={
              'flex items-center justify-center gap-1.5 rounded-md py-1.5 text-sm transition-colors ' +
              (tab === key
                ? 'bg-background font-medium text-foreground shadow-sm'
                : 'text-muted-foreground hover:text-foreground')
            }
          >
            <Icon aria-hidden="true" className="h-4 w-4" />
            {label}
          </button>
        ))}
      </div>

      {tab === 'library' ? (
        <fieldset disabled={busy !== null} className="min-w-0">
          <AvatarLibraryPicker
            current={current ?? ''}
            onChoose={(emoji) => void save(emojiAvatarValue(emoji))}
          />
        </fieldset>
      ) : (
        <>
          <FileDropZone
            accept={AVATAR_TYPES.join(',')}
            inputLabel="Choose a photo"
            disabled={busy !== null}
            onFile={(file) => void upload(file)}
          >
            {busy === 'uploading' ? (
              <LoaderCircle aria-hidden="true" className="h-8 w-8 animate-spin text-primary" />
            ) : (
              <ImagePlus aria-hidden="true" className="h-8 w-8 text-muted-foreground" />
            )}
            <span className="text-sm font-medium">
              {busy === 'uploading' ? 'Uploading...' : 'Click to upload a photo'}
            </span>
            <span className="text-xs text-muted-foreground">JPG, PNG or GIF. Max 5MB.</span>
          </FileDropZone>
        </>
      )}

      <FormError>{error}</FormError>
    </DialogFrame>
  );
}
