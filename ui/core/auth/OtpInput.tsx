import { useEffect, useRef, type ClipboardEvent, type KeyboardEvent } from 'react';
import { CODE_LENGTH, codeFromPaste } from './otpCode';

interface OtpInputProps {
  value: readonly string[];
  onChange: (code: string[]) => void;
  /** Changes when the boxes should take the focus again (such as after a resend). */
  focusKey?: number;
  label?: string;
}

/** Six one-digit boxes for a one-time code. */
export function OtpInput({ value, onChange, focusKey = 0, label = 'Code' }: OtpInputProps) {
  const boxes = useRef<(HTMLInputElement | null)[]>([]);

  useEffect(() => {
    boxes.current[0]?.focus();
  }, [focusKey]);

  const change = (index: number, text: string) => {
    if (/\D/.test(text)) return;
    const next = [...value];
    next[index] = text.slice(-1);
    onChange(next);
    if (text !== '' && index < CODE_LENGTH - 1) boxes.current[index + 1]?.focus();
  };

  const keyDown = (index: number, event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Backspace' && value[index] === '' && index > 0) {
      boxes.current[index - 1]?.focus();
    }
  };

  const paste = (event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    const code = codeFromPaste(event.clipboardData.getData('text'));
    if (code === null) return;
    onChange(code);
    boxes.current[CODE_LENGTH - 1]?.focus();
  };

  return (
    <div role="group" aria-label={label} className="flex justify-between gap-2">
      {Array.from({ length: CODE_LENGTH }, (_, index) => (
        <input
          key={index}
          ref={(element) => {
            boxes.current[index] = element;
          }}
          aria-label={`Digit ${String(index + 1)}`}
          inputMode="numeric"
          autoComplete={index === 0 ? 'one-time-code' : 'off'}
          value={value[index] ?? ''}
          onChange={(event) => {
            change(index, event.target.value);
          }}
          onKeyDown={(event) => {
            keyDown(index, event);
          }}
          onPaste={paste}
          className="h-12 w-11 rounded-md border bg-background text-center text-lg font-semibold outline-none focus:border-primary focus:ring-2 focus:ring-ring"
        />
      ))}
    </div>
  );
}
