import { fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ComposeBulk } from './ComposeBulk';

const sendBulk = vi.fn();
vi.mock('./api', () => ({
  smsApi: {
    sendBulk: (...args: unknown[]) => sendBulk(...args) as unknown,
    listMessages: () => Promise.resolve({ messages: [], total: 0 }),
    getBalance: () => Promise.resolve(null),
  },
}));

// amina's group: one contact without a phone, two with.
vi.mock('../../communication/contacts', () => ({
  entryKey: (entry: { contact_id?: string }) => entry.contact_id ?? '',
  memberKey: (member: { contact_id?: string }) => member.contact_id ?? '',
  contactsApi: () => ({
    listContactGroups: () =>
      Promise.resolve([{ id: 'g1', name: 'Key suppliers', color: '#2196F3', member_count: 3 }]),
    listGroupMembers: () =>
      Promise.resolve([{ contact_id: 'c1' }, { contact_id: 'c2' }, { contact_id: 'c3' }]),
    listAllContacts: () =>
      Promise.resolve([
        { contact_id: 'c1', phone: '+255 712 345 678' },
        { contact_id: 'c2', phone: '+255 754 900 321' },
        { contact_id: 'c3', phone: null },
      ]),
  }),
}));

const recipientsBox = () => screen.getByRole('textbox', { name: 'Recipients *' });

beforeEach(() => {
  sendBulk.mockReset();
  // jsdom lays nothing out; the variables table's scroller gets its on-screen size.
  vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(288);
  vi.spyOn(HTMLElement.prototype, 'clientWidth', 'get').mockReturnValue(800);
});
afterEach(() => {
  vi.restoreAllMocks();
});

describe('the bulk composer', () => {
  it('adds a group once and takes its numbers out again, typed ones included', async () => {
    render(<ComposeBulk orgId="org-1" senderIds={['ACME']} available={100} session={0} />);
    fireEvent.change(recipientsBox(), { target: { value: '255754900321, 255700000001' } });
    fireEvent.click(screen.getByRole('button', { name: /Select from Group/ }));
    const picker = await screen.findByRole('dialog', { name: 'Select groups to add recipients' });
    const group = await within(picker).findByRole('button', { name: /Key suppliers/ });

    fireEvent.click(group);
    await within(picker).findByText('Added 2 contacts from "Key suppliers"');
    expect((recipientsBox() as HTMLTextAreaElement).value).toBe(
      '255754900321\n255700000001\n255712345678',
    );

    fireEvent.click(group);
    await within(picker).findByText('Removed "Key suppliers" contacts');
    expect((recipientsBox() as HTMLTextAreaElement).value).toBe('255700000001');
  });

  it('sends each number once with every recipient’s values, and says how many repeats it dropped', async () => {
    sendBulk.mockResolvedValue({
      batch_id: 'b1',
      sent_count: 2,
      failed_count: 0,
      total_messages: 2,
    });
    render(<ComposeBulk orgId="org-1" senderIds={['ACME']} available={100} session={0} />);
    fireEvent.change(recipientsBox(), {
      target: { value: '255712000001\n255712000002\n255712000001' },
    });
    fireEvent.change(screen.getByRole('textbox', { name: 'Message Template *' }), {
      target: { value: 'Hi {{name}}, {{name}}!' },
    });
    fireEvent.change(await screen.findByRole('textbox', { name: 'name for 255712000001' }), {
      target: { value: 'Juma' },
    });
    await screen.findByText(/1 recipient has no value for some variables \(255712000002\)/);
    fireEvent.click(screen.getByRole('button', { name: 'Send Bulk SMS' }));

    await screen.findByText('Batch b1: 2 sent, 0 failed out of 2 (1 duplicate number removed)');
    expect(sendBulk).toHaveBeenCalledWith('org-1', {
      recipients: ['255712000001', '255712000002'],
      message: 'Hi {{name}}, {{name}}!',
      sender_id: 'ACME',
      variables: { '255712000001': { name: 'Juma' }, '255712000002': {} },
    });
    expect((recipientsBox() as HTMLTextAreaElement).value).toBe('');
  });

  it('sends nothing when the balance is too small or a number is not a phone number', async () => {
    render(<ComposeBulk orgId="org-1" senderIds={[]} available={1} session={0} />);
    fireEvent.change(recipientsBox(), { target: { value: '255712000001\n255712000002' } });
    fireEvent.change(screen.getByRole('textbox', { name: 'Message Template *' }), {
      target: { value: 'Hello' },
    });
    await screen.findByText(/needs 2 units but only 1 are available/);
    fireEvent.change(recipientsBox(), { target: { value: '255712000001\n1234' } });
    await screen.findByText(/1 entry is not a phone number \(9 to 15 digits\): 1234/);
    fireEvent.click(screen.getByRole('button', { name: 'Send Bulk SMS' }));
    fireEvent.click(screen.getByRole('button', { name: 'Remove 1 invalid' }));
    expect((recipientsBox() as HTMLTextAreaElement).value).toBe('255712000001');
    expect(sendBulk).not.toHaveBeenCalled();
  });
});
