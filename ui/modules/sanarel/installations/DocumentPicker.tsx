import { FileUp, X } from 'lucide-react';
import { useState } from 'react';
import { FileDropZone } from '../../../core/components/FileDropZone';
import { DOCUMENT_ACCEPT, documentProblem } from '../api';

/** Chooses one report document (PDF, Word or JPEG/PNG, up to 10 MB); refuses anything else. */
export function DocumentPicker({
  file,
  onFile,
  disabled = false,
}: {
  file: File | null;
  onFile: (file: File | null) => void;
  disabled?: boolean;
}) {
  const [problem, setProblem] = useState<string | null>(null);
  return (
    <div className="flex flex-col gap-1">
      <FileDropZone
        accept={DOCUMENT_ACCEPT}
        inputLabel="Report document"
        disabled={disabled}
        onFile={(chosen) => {
          if (chosen === undefined) return;
          const refused = documentProblem(chosen);
          setProblem(refused);
          onFile(refused === null ? chosen : null);
        }}
      >
        <span className="flex items-center gap-2 text-sm text-muted-foreground">
          <FileUp className="h-4 w-4" aria-hidden />
          {file === null
            ? 'Choose or drop a report (.pdf, .doc, .docx, .jpg, .jpeg, .png)'
            : file.name}
        </span>
      </FileDropZone>
      {file !== null && !disabled && (
        <button
          type="button"
          className="inline-flex items-center gap-1 self-start text-xs text-muted-foreground hover:text-foreground"
          onClick={() => {
            onFile(null);
          }}
        >
          <X className="h-3 w-3" aria-hidden />
          Remove document
        </button>
      )}
      {problem !== null && (
        <p role="alert" className="text-xs text-destructive">
          {problem}
        </p>
      )}
    </div>
  );
}
