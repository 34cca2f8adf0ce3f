import { ImageOff } from 'lucide-react';
import { api } from '../../core/api/client';
import { useAuthorizedImage } from '../../core/media/useAuthorizedImage';
import type { AttachmentDescriptor } from '../chat/types';

export interface ImageTileProps {
  attachment: AttachmentDescriptor;
  onOpenImage: (attachmentId: string) => void;
}

/** A stored image fetched with the session's credentials, filling the box it is given. */
export function AttachmentImage({
  attachment,
  className,
  imageClassName = `object-cover ${className}`,
}: {
  attachment: AttachmentDescriptor;
  /** The box while loading or after a failure; also the image's own unless it has one. */
  className: string;
  imageClassName?: string;
}) {
  const { src, failed } = useAuthorizedImage(api.getDownloadUrl(attachment.attachment_id));
  if (failed) {
    return (
      <span
        className={`flex flex-col items-center justify-center gap-1 bg-muted text-xs text-muted-foreground ${className}`}
      >
        <ImageOff aria-hidden="true" className="h-5 w-5" />
        Failed to load
      </span>
    );
  }
  if (src === null) {
    return (
      <span
        role="status"
        aria-label="Loading image"
        className={`block animate-pulse bg-muted ${className}`}
      />
    );
  }
  return <img src={src} alt={attachment.file_name} className={imageClassName} />;
}

/** A shared image in a message; a click opens it in the viewer. */
export function ImageTile({ attachment, onOpenImage }: ImageTileProps) {
  return (
    <button
      type="button"
      title={attachment.file_name}
      aria-label={attachment.file_name}
      onClick={() => {
        onOpenImage(attachment.attachment_id);
      }}
      className="block max-w-[280px] overflow-hidden rounded-lg border bg-muted transition-opacity hover:opacity-90"
    >
      <AttachmentImage
        attachment={attachment}
        className="h-52 w-[280px] max-w-full"
        imageClassName="block max-h-80 min-h-16 min-w-16 max-w-full object-contain"
      />
    </button>
  );
}
