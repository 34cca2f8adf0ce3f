import { useRef, useState, type ReactNode } from 'react';

interface Props {
  /** The file input's `accept` list. */
  accept: string;
  /** The hidden file input's accessible name. */
  inputLabel: string;
  disabled?: boolean;
  /** A file chosen in the file dialog or dropped on the zone (undefined when none came). */
  onFile: (file: File | undefined, how: 'chosen' | 'dropped') => void;
  children: ReactNode;
}

/** A dashed area that opens the file dialog on a click and takes a dropped file. */
export function FileDropZone({ accept, inputLabel, disabled = false, onFile, children }: Props) {
  const input = useRef<HTMLInputElement>(null);
  const [dragging, setDragging] = useState(false);
  return (
    <>
      <button
        type="button"
        disabled={disabled}
        onClick={() => input.current?.click()}
        onDragOver={(event) => {
          event.preventDefault();
          setDragging(true);
        }}
        onDragLeave={() => {
          setDragging(false);
        }}
        onDrop={(event) => {
          event.preventDefault();
          setDragging(false);
          onFile(event.dataTransfer.files[0], 'dropped');
        }}
        className={
          'flex w-full flex-col items-center gap-2 rounded-lg border-2 border-dashed p-8 text-center transition-colors disabled:cursor-wait ' +
          (dragging ? 'border-primary bg-primary/5' : 'hover:border-primary/60 hover:bg-accent')
        }
      >
        {children}
      </button>
      <input
        ref={input}
        type="file"
        accept={accept}
        aria-label={inputLabel}
        className="hidden"
        onChange={(event) => {
          onFile(event.target.files?.[0], 'chosen');
          // Choosing the same file again must still report a change.
          event.target.value = '';
        }}
      />
    </>
  );
}
