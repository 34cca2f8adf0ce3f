import { VideoOff } from 'lucide-react';
import { api } from '../../core/api/client';
import { useAuthorizedImage } from '../../core/media/useAuthorizedImage';
import type { AttachmentDescriptor } from '../chat/types';

export interface VideoAttachmentProps {
  attachment: AttachmentDescriptor;
}

/** A shared video file, played in place with the engine's own controls. */
export function VideoAttachment({ attachment }: VideoAttachmentProps) {
  const { src, failed } = useAuthorizedImage(api.getDownloadUrl(attachment.attachment_id));
  if (failed) {
    return (
      <div className="flex h-[180px] w-[320px] max-w-full flex-col items-center justify-center gap-1 rounded-lg bg-muted text-xs text-muted-foreground">
        <VideoOff aria-hidden="true" className="h-5 w-5" />
        Failed to load
      </div>
    );
  }
  if (src === null) {
    return (
      <div
        role="status"
        aria-label="Loading video"
        className="h-[180px] w-[320px] max-w-full animate-pulse rounded-lg bg-muted"
      />
    );
  }
  return (
    <video
      controls
      preload="metadata"
      src={src}
      title={attachment.file_name}
      className="block max-h-[240px] max-w-[320px] rounded-lg bg-black"
    />
  );
}
