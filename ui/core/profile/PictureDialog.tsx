import { Camera, Smile, Trash2, Upload, type LucideIcon } from 'lucide-react';
import { useState } from 'react';
import type { RestClient } from '../api/restClient';
import { FormError } from '../auth/formParts';
import { DialogFrame } from '../components/DialogFrame';
import { AvatarLibraryPicker } from '../media/AvatarLibraryPicker';
import { emojiAvatarValue } from '../media/avatarValue';
import { CameraTab } from './CameraTab';
import { avatarFile } from './pictureFile';
import { UploadTab } from './UploadTab';

const UPLOAD_FAILED = 'Failed to upload image. Please try again.';

type PictureTab = 'upload' | 'camera' | 'emoji';

const TABS: { key: PictureTab; label: string; icon: LucideIcon }[] = [
  { key: 'upload', label: 'Upload', icon: Upload },
  { key: 'camera', label: 'Camera', icon: Camera },
  { key: 'emoji', label: 'Emoji', icon: Smile },
];

interface Props {
  api: RestClient;
  /** The avatar value shown now. */
  current: string;
  /** A new avatar value: an uploaded picture's address, "emoji:" + emoji, or "" to remove. */
  onChoose: (value: string) => void;
  onClose: () => void;
}

/**
 * "Change Profile Picture". Everything in it (tab, preview, photo, error) starts afresh each time
 * it opens, because the caller mounts it only while open.
 */
export function PictureDialog({ api, current, onChoose, onClose }: Props) {
  const [tab, setTab] = useState<PictureTab>('upload');
  const [error, setError] = useState<string | null>(null);
  const [uploading, setUploading] = useState(false);

  const choose = (value: string) => {
    onChoose(value);
    onClose();
  };

  const upload = async (picture: Blob) => {
    setUploading(true);
    setError(null);
    try {
      const stored = await api.uploadFile(avatarFile(picture));
      choose(api.getDownloadUrl(stored.attachment_id));
    } catch (failure) {
      console.error('[Profile] picture not uploaded:', failure);
      setError(UPLOAD_FAILED);
      setUploading(false);
    }
  };

  return (
    <DialogFrame title="Change Profile Picture" onClose={onClose} closeOnOutsideClick>
      <div role="tablist" className="grid grid-cols-3 gap-1 rounded-lg bg-muted p-1">
        {TABS.map(({ key, label, icon: Icon }) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={tab === key}
            disabled={uploading}
            onClick={() => {
              setTab(key);
              setError(null);
            }}
            className={
              'flex items-center justify-center gap-1.5 rounded-md py-1.5 text-sm ' +
              (tab === key ? 'bg-background font-medium shadow-sm' : 'text-muted-foreground')
            }
          >
            <Icon aria-hidden="true" className="h-4 w-4" />
            {label}
          </button>
        ))}
      </div>

      {tab === 'upload' && (
        <UploadTab
          uploading={uploading}
          onProblem={setError}
          onUpload={(picture) => void upload(picture)}
        />
      )}
      {tab === 'camera' && (
        <CameraTab uploading={uploading} onUpload={(picture) => void upload(picture)} />
      )}
      {tab === 'emoji' && (
        <AvatarLibraryPicker
          current={current}
          onChoose={(emoji) => {
            choose(emojiAvatarValue(emoji));
          }}
        />
      )}

      <FormError>{error}</FormError>

      {current !== '' && (
        <button
          type="button"
          disabled={uploading}
          onClick={() => {
            choose('');
          }}
          className="flex items-center justify-center gap-2 text-sm text-destructive hover:underline"
        >
          <Trash2 aria-hidden="true" className="h-4 w-4" />
          Remove profile picture
        </button>
      )}
    </DialogFrame>
  );
}
