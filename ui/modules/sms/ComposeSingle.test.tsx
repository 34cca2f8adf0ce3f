import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ComposeSingle } from './ComposeSingle';

const sendSingle = vi.fn();
vi.mock('./api', () => ({
  smsApi: {
    sendSingle: (...args: unknown[]) => sendSingle(...args) as unknown,
    listMessages: () => Promise.resolve({ messages: [], total: 0 }),
    getBalance: () => Promise.resolve(null),
  },
}));

const fill = (name: string, value: string) => {
  fireEvent.change(screen.getByRole('textbox', { name }), { target: { value } });
};

describe('the single composer', () => {
  it('refuses a number that is not one, sends trimmed texts, and a mode switch clears the notice', async () => {
    sendSingle.mockResolvedValue({ recipient: '255712345678', status: 'sent' });
    const props = { orgId: 'org-1', senderIds: ['ACME'], onOpenSettings: () => undefined };
    const { rerender } = render(<ComposeSingle {...props} session={0} />);
    fill('Recipient *', '12345');
    fill('Message *', '  Hello  ');
    fireEvent.click(screen.getByRole('button', { name: 'Send SMS' }));
    await screen.findByText(/international number of 9 to 15 digits/);
    expect(sendSingle).not.toHaveBeenCalled();

    fill('Recipient *', ' +255 712 345 678 ');
    fireEvent.click(screen.getByRole('button', { name: 'Send SMS' }));
    await screen.findByText('SMS sent to 255712345678 (sent)');
    expect(sendSingle).toHaveBeenCalledWith('org-1', '+255 712 345 678', 'Hello', 'ACME');
    expect(screen.getByRole('textbox', { name: 'Message *' })).toHaveProperty('value', '');

    rerender(<ComposeSingle {...props} session={1} />);
    expect(screen.queryByText('SMS sent to 255712345678 (sent)')).toBeNull();
  });
});
