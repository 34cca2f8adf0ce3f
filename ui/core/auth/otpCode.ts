export const CODE_LENGTH = 6;

export const INCOMPLETE_CODE = 'Please enter the full 6-digit code';

export const emptyCode = (): string[] => Array<string>(CODE_LENGTH).fill('');

/** The six digits of a pasted text, or null unless it holds at least six digits. */
export function codeFromPaste(text: string): string[] | null {
  const digits = text.replace(/\D/g, '').slice(0, CODE_LENGTH);
  return digits.length === CODE_LENGTH ? digits.split('') : null;
}

export const isCompleteCode = (code: readonly string[]): boolean =>
  code.length === CODE_LENGTH && code.every((digit) => /^\d$/.test(digit));
