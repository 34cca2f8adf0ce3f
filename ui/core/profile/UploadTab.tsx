import { FileDropZone } from '../components/FileDropZone';
import { ImagePlus, X } from 'lucide-react';
import { useEffect, useState } from 'react';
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
  const [preview, setPreview] = useState<Preview | null>(null);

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
    <FileDropZone accept="image/*" inputLabel="Choose a picture" onFile={accept}>
      <ImagePlus aria-hidden="true" className="h-8 w-8 text-muted-foreground" />
      <span className="text-sm font-medium">Click to upload or drag &amp; drop</span>
      <span className="text-xs text-muted-foreground">JPG, PNG, GIF or WebP. Max 10MB.</span>
    </FileDropZone>
  );
}
