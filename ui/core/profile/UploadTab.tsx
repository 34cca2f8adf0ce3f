import { ImagePlus, X } from 'lucide-react';
import { useEffect, useRef, useState, type DragEvent } from 'react';
import { primaryButtonClass } from '../auth/formParts';
import { pictureFileProblem } from './pictureFile';

interface Props {
  uploading: boolean;
  onProblem: (message: string | null) => void;
  onUpload: (picture: Blob) => void;
}

interface Preview {
  file: File;
  url: string;
}

/** Choose or drop an image, look at it, then upload it. */
export function UploadTab({ uploading, onProblem, onUpload }: Props) {
  const input = useRef<HTMLInputElement>(null);
  const [preview, setPreview] = useState<Preview | null>(null);
  const [dragging, setDragging] = useState(false);

  useEffect(
    () => () => {
      if (preview !== null) URL.revokeObjectURL(preview.url);
    },
    [preview],
  );

  const accept = (file: File | undefined, how: 'chosen' | 'dropped') => {
    if (file === undefined) return;
    const problem = pictureFileProblem(file, how);
    onProblem(problem);
    if (problem === null) setPreview({ file, url: URL.createObjectURL(file) });
  };

  const drop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    accept(event.dataTransfer.files[0], 'dropped');
  };

  if (preview !== null) {
    return (
      <div className="flex flex-col items-center gap-3">
        <p className="text-sm font-medium">Preview</p>
        <div className="relative">
          <img
            src={preview.url}
            alt="Preview"
            className="h-40 w-40 rounded-full border object-cover"
          />
          <button
            type="button"
            title="Discard"
            disabled={uploading}
            onClick={() => {
              setPreview(null);
            }}
            className="absolute right-0 top-0 rounded-full bg-destructive p-1 text-destructive-foreground"
          >
            <X aria-hidden="true" className="h-4 w-4" />
          </button>
        </div>
        <p className="text-sm text-muted-foreground">Looking good!</p>
        <button
          type="button"
          className={primaryButtonClass}
          disabled={uploading}
          onClick={() => {
            onUpload(preview.file);
          }}
        >
          {uploading ? 'Uploading...' : 'Save as Profile Picture'}
        </button>
      </div>
    );
  }

  return (
    <>
      <button
        type="button"
        onClick={() => input.current?.click()}
        onDragOver={(event) => {
          event.preventDefault();
          setDragging(true);
        }}
        onDragLeave={() => {
          setDragging(false);
        }}
        onDrop={drop}
        className={
          'flex w-full flex-col items-center gap-2 rounded-lg border-2 border-dashed p-8 text-center ' +
          (dragging ? 'border-primary bg-primary/5' : 'hover:bg-accent')
        }
      >
        <ImagePlus aria-hidden="true" className="h-8 w-8 text-muted-foreground" />
        <span className="text-sm font-medium">Click to upload or drag &amp; drop</span>
        <span className="text-xs text-muted-foreground">JPG, PNG, GIF or WebP. Max 10MB.</span>
      </button>
      <input
        ref={input}
        type="file"
        accept="image/*"
        aria-label="Choose a picture"
        className="hidden"
        onChange={(event) => {
          accept(event.target.files?.[0], 'chosen');
          // Choosing the same file again must still report a change.
          event.target.value = '';
        }}
      />
    </>
  );
}
