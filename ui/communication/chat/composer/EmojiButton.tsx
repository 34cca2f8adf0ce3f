import { Smile } from 'lucide-react';
import { useCallback, useRef, useState, type KeyboardEvent, type RefObject } from 'react';
import { flushSync } from 'react-dom';
import { EmojiPicker, insertAtCaret } from '../../display';

interface EmojiButtonProps {
  /** The field the emoji goes into, at its caret. */
  field: RefObject<HTMLTextAreaElement | null>;
  value: string;
  onChange: (value: string) => void;
  disabled?: boolean;
}

/** The smiley button and the picker that pops above it. */
export function EmojiButton({ field, value, onChange, disabled = false }: EmojiButtonProps) {
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const close = useCallback(() => {
    setOpen(false);
  }, []);

  const pick = (emoji: string) => {
    const textarea = field.current;
    if (textarea === null) {
      onChange(value + emoji);
      close();
      return;
    }
    const next = insertAtCaret(textarea, emoji, value);
    // The field must hold the new text before the caret can be put after the emoji.
    flushSync(() => {
      onChange(next.value);
      setOpen(false);
    });
    textarea.focus();
    textarea.setSelectionRange(next.caret, next.caret);
  };

  // Escape closes the picker only, not a dialog around it.
  const onKeyDown = (event: KeyboardEvent) => {
    if (!open || event.key !== 'Escape') return;
    event.preventDefault();
    close();
    field.current?.focus();
  };

  return (
    <div className="relative" onKeyDown={onKeyDown}>
      <button
        ref={button}
        type="button"
        title="Emoji"
        aria-label="Emoji"
        aria-haspopup="dialog"
        aria-expanded={open}
        disabled={disabled}
        onClick={() => {
          setOpen((was) => !was);
        }}
        className={`flex h-9 w-9 items-center justify-center rounded-full text-muted-foreground transition-colors hover:bg-muted hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:pointer-events-none disabled:opacity-50 ${open ? 'bg-muted text-foreground' : ''}`}
      >
        <Smile aria-hidden="true" className="h-5 w-5" />
      </button>
      {open && (
        <div className="absolute bottom-full left-0 z-30 mb-2">
          <EmojiPicker onSelect={pick} onClose={close} anchorRef={button} />
        </div>
      )}
    </div>
  );
}
