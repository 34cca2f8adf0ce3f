import { useState } from 'react';
import { openMailAddress, openWebAddress } from '../../core/apps/openExternal';
import { LinkCard } from './LinkCard';
import { isMailLink, splitLinks, type TextPiece } from './links';
import { VideoCard } from './VideoCard';
import { VideoDialog } from './VideoDialog';

export interface TextWithLinksProps {
  text: string;
}

/** How many ordinary links get a preview card under the text. */
const LINK_CARD_LIMIT = 3;

type LinkPiece = Extract<TextPiece, { kind: 'link' }>;

/** Each video once, in the order first linked, with the label of its first link. */
function distinctVideos(links: readonly LinkPiece[]): { id: string; label: string }[] {
  const videos = new Map<string, string>();
  for (const link of links) {
    if (link.videoId !== null && !videos.has(link.videoId)) videos.set(link.videoId, link.label);
  }
  return [...videos].map(([id, label]) => ({ id, label }));
}

/**
 * Message text with its web links made clickable (they open in the browser). Video links are
 * taken out of the text and shown as playable cards; the first few other links get a card.
 */
export function TextWithLinks({ text }: TextWithLinksProps) {
  const [playing, setPlaying] = useState<string | null>(null);
  const pieces = splitLinks(text);
  const allLinks = pieces.filter((piece): piece is LinkPiece => piece.kind === 'link');
  const shown = pieces.filter((piece) => piece.kind === 'text' || piece.videoId === null);
  const hasContent = shown.some((piece) => piece.kind === 'link' || piece.text.trim() !== '');
  const plainLinks = allLinks.filter((link) => link.videoId === null && !isMailLink(link.url));
  const videos = distinctVideos(allLinks);

  return (
    <div className="flex min-w-0 flex-col gap-2">
      {hasContent && (
        <p className="whitespace-pre-wrap break-words text-sm leading-relaxed [overflow-wrap:anywhere]">
          {shown.map((piece, index) =>
            piece.kind === 'text' ? (
              piece.text
            ) : (
              <a
                key={index}
                href={piece.url}
                title={piece.url}
                onClick={(event) => {
                  event.preventDefault();
                  void (isMailLink(piece.url)
                    ? openMailAddress(piece.url)
                    : openWebAddress(piece.url));
                }}
                className="font-medium underline decoration-current/40 underline-offset-2 hover:decoration-current"
              >
                {piece.label}
              </a>
            ),
          )}
        </p>
      )}
      {videos.length === 1 && videos[0] !== undefined && (
        <VideoCard
          videoId={videos[0].id}
          label={videos[0].label}
          size="large"
          onPlay={setPlaying}
        />
      )}
      {videos.length > 1 && (
        <div className="grid w-80 max-w-full grid-cols-2 gap-2">
          {videos.map((video) => (
            <VideoCard
              key={video.id}
              videoId={video.id}
              label={video.label}
              size="small"
              onPlay={setPlaying}
            />
          ))}
        </div>
      )}
      {plainLinks.slice(0, LINK_CARD_LIMIT).map((link, index) => (
        <LinkCard key={`${String(index)}:${link.url}`} url={link.url} />
      ))}
      {playing !== null && (
        <VideoDialog
          videoId={playing}
          onClose={() => {
            setPlaying(null);
          }}
        />
      )}
    </div>
  );
}
