// Writing mail in Debian's Chromium against the stand-in Velmora service and its demo mail:
// connecting an IMAP mailbox whose password is not Latin, a new formatted message with an
// attachment, and a reply and a forward in a thread of the shared inbox.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, type ShellPage } from './support.js';

const suite = useStandInSuite({ demoData: true });

async function openMail(): Promise<ShellPage> {
  const shell = await suite.openPage('/?testBridge=1');
  await signIn(shell.page, 'amina');
  await shell.page
    .getByRole('navigation', { name: 'Workspace' })
    .getByRole('button', { name: 'Mail', exact: true })
    .click();
  await shell.page.getByRole('heading', { name: 'Mail', exact: true }).waitFor();
  await shell.page.getByTestId('mail-thread-list').waitFor();
  return shell;
}

/** The body of the one answered call with this method whose path ends with `suffix`. */
async function lastBody(method: string, suffix: string): Promise<Record<string, unknown>> {
  const calls = (await suite.service.requests(method, '/mail/')).filter(
    (call) => (call.url.split('?')[0] ?? '').endsWith(suffix) && call.status < 300,
  );
  const last = calls[calls.length - 1];
  assert.ok(last, `a ${method} ${suffix} was answered`);
  return last.body as Record<string, unknown>;
}

const sends = async (): Promise<number> =>
  (await suite.service.requests('POST', '/send')).filter((call) => call.status < 300).length;

const composer = (page: Page) => page.getByRole('dialog', { name: 'New Message' });

describe('writing mail', () => {
  it('connects an IMAP mailbox whose password is Cyrillic and Chinese', async () => {
    const shell = await openMail();
    const { page } = shell;
    await page.getByRole('button', { name: 'Mail Settings' }).click();
    await page.getByRole('heading', { name: 'Mail Accounts' }).waitFor();
    await page.getByRole('button', { name: 'Add another email account' }).click();
    await page.getByRole('button', { name: /Other \(IMAP\/SMTP\)/ }).click();
    await page.getByLabel('Email Address').fill('ops@acme.example');
    await page.getByLabel('Password', { exact: true }).fill('пароль密码');
    await page.getByLabel('IMAP Host').fill('imap.acme.example');
    await page.getByLabel('SMTP Host').fill('smtp.acme.example');
    await page.getByRole('button', { name: 'Connect Account' }).click();
    await page.getByRole('heading', { name: 'Mail Accounts' }).waitFor();
    await page
      .getByRole('list', { name: 'Email accounts' })
      .getByText('ops@acme.example')
      .waitFor();
    const body = await lastBody('POST', '/mail/accounts');
    assert.equal(body.imap_port, 993);
    assert.equal(body.smtp_port, 587);
    assert.equal(body.auth_method, 'basic');
    assert.deepEqual(shell.pageErrors, []);
  });

  it('sends a new formatted message with an attachment', async () => {
    const shell = await openMail();
    const { page } = shell;
    await page.getByRole('button', { name: 'Compose' }).click();
    const window = composer(page);
    await window.waitFor();
    await window.getByRole('combobox', { name: 'To' }).fill('Juma Said <juma@partner.example>');
    await window.getByLabel('Subject').fill('Delivery plan');
    const body = window.getByRole('textbox', { name: 'Message body' });
    await body.click();
    await page.keyboard.type('Hello ');
    await window.getByRole('button', { name: 'Bold (Ctrl+B)' }).click();
    await page.keyboard.type('team');
    assert.equal(
      await window.getByRole('button', { name: 'Bold (Ctrl+B)' }).getAttribute('aria-pressed'),
      'true',
    );
    await window.getByTestId('mail-attach-input').setInputFiles({
      name: 'plan.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from('Trucks leave at 06:00.'),
    });
    await window.getByRole('listitem', { name: 'plan.txt, attached' }).waitFor();
    await window.getByRole('button', { name: 'Send' }).click();
    await composer(page).waitFor({ state: 'detached' });

    const sent = await lastBody('POST', '/send');
    assert.deepEqual(sent.to_addresses, [{ name: 'Juma Said', email: 'juma@partner.example' }]);
    assert.equal(sent.subject, 'Delivery plan');
    assert.equal(sent.body_text, 'Hello team');
    assert.match(String(sent.body_html), /<strong>team<\/strong>/);
    const attachments = sent.attachments as { file_name: string }[];
    assert.deepEqual(
      attachments.map((item) => item.file_name),
      ['plan.txt'],
    );
    assert.deepEqual(shell.pageErrors, []);
  });

  it('replies in a thread and forwards from it', async () => {
    const shell = await openMail();
    const { page } = shell;
    const subject = 'Invoice INV-2291 for October deliveries';
    await page.locator('[data-thread-id]').filter({ hasText: subject }).click();
    await page.getByRole('heading', { name: subject }).waitFor();
    await page.locator('article[data-message-id]').first().waitFor();

    await page.getByRole('button', { name: 'Reply', exact: true }).last().click();
    const reply = page.getByRole('region', { name: 'Reply' });
    await reply.waitFor();
    const text = reply.getByRole('textbox', { name: 'Message' });
    assert.equal(await text.evaluate((area: HTMLTextAreaElement) => area.selectionStart), 0);
    await page.keyboard.type('Paid today.');
    assert.equal(
      await reply.getByRole('textbox', { name: 'Subject' }).inputValue(),
      `Re: ${subject}`,
    );
    await reply.getByRole('button', { name: 'Send' }).click();
    await reply.waitFor({ state: 'detached' });
    const answered = await lastBody('POST', '/send');
    assert.ok(answered.thread_id, 'the reply stays in the thread');
    assert.ok(answered.reply_to_message_id, 'the reply answers the message');
    assert.match(String(answered.body_text), /^Paid today\.\n\n---------- Original message/);

    const before = await sends();
    await page.getByRole('button', { name: 'Forward', exact: true }).last().click();
    const forward = page.getByRole('region', { name: 'Forward' });
    await forward.waitFor();
    await forward.getByRole('combobox', { name: 'To' }).fill('accounts@partner.example');
    await forward.getByRole('button', { name: 'Send' }).click();
    await forward.waitFor({ state: 'detached' });
    await eventually('the forward reached the service', async () => (await sends()) > before);
    const forwarded = await lastBody('POST', '/send');
    assert.equal(forwarded.subject, `Fwd: ${subject}`);
    assert.equal(forwarded.thread_id, undefined);
    assert.match(String(forwarded.body_text), /---------- Forwarded message ----------/);
    assert.deepEqual(shell.pageErrors, []);
  });
});
