import type { Editor } from '@tiptap/react';
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { AttachmentDescriptor } from '../../../core/api/types';
import { NewMessageWindow } from './NewMessageWindow';
import { account, fakeService, seedMail } from './testKit';

/** The TipTap editor behind the body (the editor keeps itself on its element). */
const bodyEditor = (): Editor => {
  const element = document.querySelector<HTMLElement & { editor?: Editor }>('.ProseMirror');
  if (!element?.editor) throw new Error('no editor');
  return element.editor;
};

const write = (html: string) => {
  act(() => {
    bodyEditor().commands.setContent(html, { emitUpdate: true });
  });
};

/** An upload the test finishes by hand. */
function manualUploads() {
  const pending = new Map<
    string,
    { resolve: (d: AttachmentDescriptor) => void; reject: (e: Error) => void }
  >();
  const upload = vi.fn(
    (file: File) =>
      new Promise<AttachmentDescriptor>((resolve, reject) => {
        pending.set(file.name, { resolve, reject });
      }),
  );
  const finish = async (name: string) => {
    await act(async () => {
      pending.get(name)?.resolve({
        attachment_id: `att-${name}`,
        file_name: name,
        file_size: 5,
        mime_type: 'text/plain',
      });
      await Promise.resolve();
    });
  };
  const fail = async (name: string, message: string) => {
    await act(async () => {
      pending.get(name)?.reject(new Error(message));
      await Promise.resolve();
    });
  };
  return { upload, finish, fail };
}

const attach = (...names: string[]) => {
  const input = screen.getByTestId('mail-attach-input');
  fireEvent.change(input, {
    target: { files: names.map((name) => new File(['hello'], name, { type: 'text/plain' })) },
  });
};

const sendButton = () => screen.getByRole('button', { name: /^Send/ });

beforeEach(() => {
  fakeService();
  seedMail([
    account({ id: 'acc-1', email_address: 'desk@acme.co', display_name: 'Help Desk' }),
    account({ id: 'acc-2', email_address: 'me@acme.co', display_name: null }),
  ]);
});

afterEach(() => {
  vi.restoreAllMocks();
});

describe('NewMessageWindow', () => {
  it('offers every account as From, the first chosen', () => {
    render(<NewMessageWindow onClose={vi.fn()} />);
    const from = screen.getByRole('combobox', { name: 'From' });
    expect(from).toHaveValue('acc-1');
    expect(Array.from((from as HTMLSelectElement).options, (option) => option.text)).toEqual([
      'Help Desk <desk@acme.co>',
      'me@acme.co',
    ]);
  });

  it('keeps Send off while a file uploads, and after a failed upload until it is removed', async () => {
    const uploads = manualUploads();
    render(<NewMessageWindow onClose={vi.fn()} upload={uploads.upload} />);
    fireEvent.change(screen.getByRole('combobox', { name: 'To' }), { target: { value: 'a@b.co' } });
    expect(sendButton()).toBeEnabled();

    attach('one.txt', 'two.txt');
    expect(uploads.upload).toHaveBeenCalledTimes(2);
    expect(sendButton()).toBeDisabled();
    await uploads.finish('one.txt');
    expect(sendButton()).toBeDisabled();
    await uploads.fail('two.txt', '');
    expect(
      screen.getByRole('listitem', { name: 'two.txt, failed: Upload failed' }),
    ).toBeInTheDocument();
    expect(sendButton()).toBeDisabled();

    await userEvent.setup().click(screen.getByRole('button', { name: 'Remove two.txt' }));
    expect(screen.getByRole('listitem', { name: 'one.txt, attached' })).toBeInTheDocument();
    expect(sendButton()).toBeEnabled();
  });

  it('a retried upload that succeeds lets the mail go', async () => {
    const uploads = manualUploads();
    render(<NewMessageWindow onClose={vi.fn()} upload={uploads.upload} />);
    fireEvent.change(screen.getByRole('combobox', { name: 'To' }), { target: { value: 'a@b.co' } });
    attach('one.txt');
    await uploads.fail('one.txt', 'File too large for the media service');
    expect(screen.getByText('File too large for the media service')).toBeInTheDocument();
    await userEvent.setup().click(screen.getByRole('button', { name: 'Upload one.txt again' }));
    expect(sendButton()).toBeDisabled();
    await uploads.finish('one.txt');
    expect(sendButton()).toBeEnabled();
  });

  it('refuses an empty body and an unreadable recipient, losing nothing', async () => {
    const service = fakeService();
    render(<NewMessageWindow onClose={vi.fn()} />);
    const to = screen.getByRole('combobox', { name: 'To' });
    fireEvent.change(to, { target: { value: 'a@b.co, Bob' } });
    const user = userEvent.setup();
    await user.click(sendButton());
    expect(screen.getByRole('alert')).toHaveTextContent('Please write a message');

    write('<p>Hello</p>');
    await user.click(sendButton());
    expect(screen.getByRole('alert')).toHaveTextContent('“Bob” has no e-mail address');
    expect(to).toHaveValue('a@b.co, Bob');
    expect(to).toHaveAttribute('aria-invalid', 'true');
    expect(bodyEditor().getText()).toBe('Hello');
    expect(service.sent('POST', '/send')).toHaveLength(0);
  });

  it('sends the formatted mail with its recipients and attachments, then closes', async () => {
    const service = fakeService();
    const uploads = manualUploads();
    const onClose = vi.fn();
    render(<NewMessageWindow onClose={onClose} upload={uploads.upload} />);
    const user = userEvent.setup();
    fireEvent.change(screen.getByRole('combobox', { name: 'From' }), {
      target: { value: 'acc-2' },
    });
    fireEvent.change(screen.getByRole('combobox', { name: 'To' }), {
      target: { value: 'Ann Lee <ann@x.io>, bo@x.io' },
    });
    await user.click(screen.getByRole('button', { name: 'Bcc' }));
    fireEvent.change(screen.getByRole('combobox', { name: 'Bcc' }), {
      target: { value: 'boss@acme.co' },
    });
    fireEvent.change(screen.getByLabelText('Subject'), { target: { value: 'Plan' } });
    write('<p>Hi <strong>all</strong> <a href="javascript:alert(1)">x</a></p>');
    attach('notes.txt');
    await uploads.finish('notes.txt');
    await user.click(sendButton());
    await waitFor(() => {
      expect(onClose).toHaveBeenCalled();
    });
    const body = service.sent('POST', '/mail/orgs/org-1/send')[0]?.body as Record<string, unknown>;
    expect(body).toMatchObject({
      account_id: 'acc-2',
      to_addresses: [{ name: 'Ann Lee', email: 'ann@x.io' }, { email: 'bo@x.io' }],
      bcc_addresses: [{ email: 'boss@acme.co' }],
      subject: 'Plan',
      body_text: 'Hi all x',
      attachments: [
        {
          file_name: 'notes.txt',
          mime_type: 'text/plain',
          size_bytes: 5,
          attachment_id: 'att-notes.txt',
        },
      ],
    });
    expect(body).not.toHaveProperty('cc_addresses');
    expect(body.body_html).toContain('<strong>all</strong>');
    expect(body.body_html).not.toContain('javascript:');
  });

  it('shows the service refusal and stays open', async () => {
    fakeService({
      'POST /mail/orgs/org-1/send': { status: 400, body: { error: 'Account is disconnected' } },
    });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const onClose = vi.fn();
    render(<NewMessageWindow onClose={onClose} />);
    fireEvent.change(screen.getByRole('combobox', { name: 'To' }), { target: { value: 'a@b.co' } });
    write('<p>Hello</p>');
    await userEvent.setup().click(sendButton());
    expect(await screen.findByRole('alert')).toHaveTextContent('Account is disconnected');
    expect(onClose).not.toHaveBeenCalled();
    expect(sendButton()).toHaveTextContent('Send');
  });

  it('maximises and restores', async () => {
    render(<NewMessageWindow onClose={vi.fn()} />);
    const user = userEvent.setup();
    const window = screen.getByRole('dialog', { name: 'New Message' });
    expect(window.className).toContain('w-[640px]');
    await user.click(screen.getByRole('button', { name: 'Maximize' }));
    expect(window.className).toContain('inset-4');
    await user.click(screen.getByRole('button', { name: 'Restore' }));
    expect(window.className).toContain('w-[640px]');
  });
});
