import { fireEvent, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { OtpInput } from './OtpInput';
import { emptyCode } from './otpCode';

function Harness() {
  const [code, setCode] = useState(emptyCode);
  return (
    <>
      <OtpInput value={code} onChange={setCode} />
      <output>{code.join('')}</output>
    </>
  );
}

const boxes = () => screen.getAllByRole('textbox');
const paste = (text: string) => {
  fireEvent.paste(boxes()[0] as HTMLElement, { clipboardData: { getData: () => text } });
};

describe('one-time code boxes', () => {
  it('focuses the first box, moves on as digits are typed, ignores letters, backs up on Backspace', async () => {
    render(<Harness />);
    expect(boxes()[0]).toHaveFocus();
    await userEvent.keyboard('1a2');
    expect(document.querySelector('output')?.textContent).toBe('12');
    expect(boxes()[2]).toHaveFocus();
    await userEvent.keyboard('{Backspace}');
    expect(boxes()[1]).toHaveFocus();
  });

  const pastes: [string, string][] = [
    ['12-34 56', '123456'],
    ['code: 9 8 7 6 5 4 3', '987654'],
    ['12345', ''],
  ];
  it.each(pastes)('a paste of %j fills %j', (text, filled) => {
    render(<Harness />);
    paste(text);
    expect(document.querySelector('output')?.textContent).toBe(filled);
    if (filled !== '') expect(boxes()[5]).toHaveFocus();
  });
});
