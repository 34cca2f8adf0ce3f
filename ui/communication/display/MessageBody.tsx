import { relativeTime } from '../../core/time/relativeTime';
import { isImageAttachment, readAttachment, readLocation } from '../chat/bodies';
import type { ChatMessage } from '../chat/types';
import { LocationCard } from '../location';
import { AudioPlayer } from './AudioPlayer';
import { FileCard } from './FileCard';
import { ImageTile } from './ImageTile';
import { TextWithLinks } from './TextWithLinks';
import { VideoAttachment } from './VideoAttachment';

export interface MessageBodyProps {
  message: ChatMessage;
  /** Opens the image viewer at this image. */
  onOpenImage: (attachmentId: string) => void;
}

/**
 * What a message says, drawn by its kind: a shared position as a location card, other text with
 * its links, an image as a tile, a sound or video file with its player above the file card.
 * System messages are drawn by the list, as a `SystemPill`.
 */
export function MessageBody({ message, onOpenImage }: MessageBodyProps) {
  if (message.message_type === 'system') {
    return <p className="text-xs italic text-muted-foreground">{message.plaintext}</p>;
  }
  if (message.message_type === 'text') {
    const location = readLocation(message.plaintext, true);
    return location !== null ? (
      <LocationCard location={location} />
    ) : (
      <TextWithLinks text={message.plaintext} />
    );
  }
  const attachment = readAttachment(message.plaintext);
  if (attachment === null) return <TextWithLinks text={message.plaintext} />;
  if (isImageAttachment(attachment)) {
    return <ImageTile attachment={attachment} onOpenImage={onOpenImage} />;
  }
  const mimeType = attachment.mime_type.toLowerCase();
  return (
    <div className="flex flex-col gap-2">
      {mimeType.startsWith('audio/') && <AudioPlayer attachment={attachment} />}
      {mimeType.startsWith('video/') && <VideoAttachment attachment={attachment} />}
      <FileCard attachment={attachment} />
    </div>
  );
}

export interface SystemPillProps {
  text: string;
  /** When it happened (ISO time). */
  createdAt: string;
  now?: Date;
}

/** An event in the conversation (someone joined, the name changed), centred in the list. */
export function SystemPill({ text, createdAt, now }: SystemPillProps) {
  const when = relativeTime(createdAt, now);
  return (
    <div className="flex justify-center px-4 py-1">
      <p className="max-w-[80%] rounded-full bg-muted px-3 py-1 text-center text-xs text-muted-foreground">
        <span className="break-words [overflow-wrap:anywhere]">{text}</span>
        {when !== '' && (
          <>
            <span aria-hidden="true" className="mx-1.5 opacity-60">
              ·
            </span>
            <time dateTime={createdAt} className="whitespace-nowrap opacity-80">
              {when}
            </time>
          </>
        )}
      </p>
    </div>
  );
}
