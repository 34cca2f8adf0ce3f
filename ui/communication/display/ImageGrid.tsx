import type { AttachmentDescriptor } from '../chat/types';
import { AttachmentImage, ImageTile } from './ImageTile';

export interface ImageGridProps {
  images: readonly AttachmentDescriptor[];
  onOpenImage: (attachmentId: string) => void;
}

function Cell({
  image,
  onOpenImage,
  className = '',
  more = 0,
}: {
  image: AttachmentDescriptor;
  onOpenImage: (attachmentId: string) => void;
  className?: string;
  more?: number;
}) {
  return (
    <button
      type="button"
      title={image.file_name}
      aria-label={image.file_name}
      onClick={() => {
        onOpenImage(image.attachment_id);
      }}
      className={`relative block min-h-0 overflow-hidden bg-muted transition-opacity hover:opacity-90 ${className}`}
    >
      <AttachmentImage attachment={image} className="h-full w-full" />
      {more > 0 && (
        <span className="absolute inset-0 flex items-center justify-center bg-black/55 text-2xl font-semibold text-white">
          +{more}
        </span>
      )}
    </button>
  );
}

/**
 * Images sent together, in one bubble up to 300 pixels wide: one alone, two side by side, three
 * as a tall one beside two, four or more as a 2×2 grid with the count of the rest on the last.
 */
export function ImageGrid({ images, onOpenImage }: ImageGridProps) {
  const [first, second, third, fourth] = images;
  if (first === undefined) return null;
  if (second === undefined) return <ImageTile attachment={first} onOpenImage={onOpenImage} />;
  const frame = 'grid w-[300px] max-w-full gap-0.5 overflow-hidden rounded-lg border';
  if (third === undefined) {
    return (
      <div className={`${frame} h-[150px] grid-cols-2`}>
        <Cell image={first} onOpenImage={onOpenImage} />
        <Cell image={second} onOpenImage={onOpenImage} />
      </div>
    );
  }
  if (fourth === undefined) {
    return (
      <div className={`${frame} h-[240px] grid-cols-2 grid-rows-2`}>
        <Cell image={first} onOpenImage={onOpenImage} className="row-span-2" />
        <Cell image={second} onOpenImage={onOpenImage} />
        <Cell image={third} onOpenImage={onOpenImage} />
      </div>
    );
  }
  return (
    <div className={`${frame} h-[300px] grid-cols-2 grid-rows-2`}>
      <Cell image={first} onOpenImage={onOpenImage} />
      <Cell image={second} onOpenImage={onOpenImage} />
      <Cell image={third} onOpenImage={onOpenImage} />
      <Cell image={fourth} onOpenImage={onOpenImage} more={images.length - 4} />
    </div>
  );
}
