// The Mail screen in Debian's Chromium against the stand-in Velmora service and its demo mail
// (Acme's shared support inbox and amina's personal mailbox): reading a thread, internal notes,
// status, star and archive; paging through a long inbox while new mail arrives, without
// repeats; a corpus of hostile mails that must run nothing and move the page nowhere; links and
// attachments that leave only through the host; and a slow list answer overtaken by a newer one.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Locator, Page } from 'playwright-core';
import {
  eventually,
  signIn,
  useStandInSuite,
  type ShellPage,
  type ShellWindow,
} from './support.js';

const suite = useStandInSuite({ demoData: true });

interface ProbeWindow extends ShellWindow {
  __mailProbeCount: number;
}

/** Every script of a hostile mail calls the page's probe; a safe view never lets one run. */
const installProbe = (page: Page) =>
  page.addInitScript(() => {
    Object.assign(window, {
      __mailProbeCount: 0,
      __mailProbe: () => {
        (window as unknown as { __mailProbeCount: number }).__mailProbeCount += 1;
      },
      __velmoraTestBridgeAnswers: {
        download_file: (args: { fileName: string }) => `/cache/mail/${args.fileName}`,
        save_file_as: (args: { defaultName: string }) =>
          `/home/amina/Downloads/${args.defaultName}`,
        open_file: null,
      },
    });
  });

async function openMail(username = 'amina'): Promise<ShellPage> {
  const shell = await suite.openPage('/?testBridge=1', installProbe);
  await signIn(shell.page, username);
  await shell.page
    .getByRole('navigation', { name: 'Workspace' })
    .getByRole('button', { name: 'Mail', exact: true })
    .click();
  await shell.page.getByRole('heading', { name: 'Mail', exact: true }).waitFor();
  await shell.page.getByTestId('mail-thread-list').waitFor();
  return shell;
}

const rows = (page: Page): Locator => page.locator('[data-thread-id]');
const row = (page: Page, subject: string | RegExp): Locator =>
  rows(page).filter({ hasText: subject });

/** The answered calls with this method whose path (without query) ends with `suffix`. */
async function answered(method: string, suffix: string): Promise<number[]> {
  const calls = await suite.service.requests(method, '/mail/');
  return calls
    .filter((call) => (call.url.split('?')[0] ?? '').endsWith(suffix))
    .map((call) => call.status);
}

const rowIds = (page: Page): Promise<string[]> =>
  rows(page).evaluateAll((elements) =>
    elements.map((element) => element.getAttribute('data-thread-id') ?? ''),
  );

function assertNoPageErrors(shell: ShellPage): void {
  assert.deepEqual(shell.pageErrors, []);
}

describe('reading mail', () => {
  it('reads a thread, adds a note, sets status and star, then archives it', async () => {
    const shell = await openMail();
    const { page } = shell;
    const subject = 'Container MSKU 448120 cleared at Dar port';
    await row(page, subject).click();
    await page.getByRole('heading', { name: subject }).waitFor();
    await page.getByRole('tab', { name: /^Messages \(\d+\)$/ }).waitFor();
    await page.locator('article[data-message-id]').first().waitFor();

    await page.getByRole('tab', { name: /^Internal Notes/ }).click();
    await page.getByText('No internal notes yet').waitFor();
    const addNote = page.getByRole('button', { name: 'Add Note' });
    assert.equal(await addNote.isDisabled(), true, 'a blank note cannot be added');
    await page
      .getByPlaceholder('Add an internal note...')
      .fill('Customer called: needs release letter.');
    await page.getByPlaceholder('Add an internal note...').press('Enter');
    await page.getByText('Customer called: needs release letter.').waitFor();
    await page.getByRole('tab', { name: 'Internal Notes (1)' }).waitFor();
    assert.deepEqual(await answered('POST', '/comments'), [201]);

    await page.getByRole('combobox', { name: 'Status' }).selectOption('resolved');
    await eventually('the status reached the service', async () =>
      (await answered('PUT', '/status')).includes(200),
    );
    await row(page, subject).getByText('resolved').waitFor();

    await page.getByRole('button', { name: 'Star', exact: true }).click();
    await eventually(
      'the star shows',
      async () =>
        (await page
          .getByRole('button', { name: 'Star', exact: true })
          .getAttribute('aria-pressed')) === 'true',
    );
    await row(page, subject).getByLabel('Starred').waitFor();

    await page.getByRole('button', { name: 'More actions' }).click();
    await page.getByRole('menuitem', { name: 'Archive' }).click();
    await eventually(
      'the archived thread left the list',
      async () => (await row(page, subject).count()) === 0,
    );
    assert.deepEqual(await answered('POST', '/archive'), [200]);
    await page.getByText('Select a conversation to read').waitFor();

    // The archive folder holds it now.
    await page
      .getByRole('navigation', { name: 'Mail folders' })
      .getByRole('button', { name: 'Archived' })
      .click();
    await row(page, subject).waitFor();
    assertNoPageErrors(shell);
  });

  it('keeps a thread whose archive the service refused', async () => {
    const shell = await openMail();
    const { page } = shell;
    await suite.service.control('POST', '/control/faults', {
      method: 'POST',
      path: '/api/v1/mail/orgs/:orgId/threads/:threadId/archive',
      status: 500,
      error: 'Mail store unavailable',
      times: 1,
    });
    const subject = 'Invoice INV-2291 for October deliveries';
    await row(page, subject).click();
    await page.getByRole('heading', { name: subject }).waitFor();
    await page.getByRole('button', { name: 'More actions' }).click();
    await page.getByRole('menuitem', { name: 'Archive' }).click();
    await eventually('the refusal was answered', async () =>
      (await answered('POST', '/archive')).includes(500),
    );
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await row(page, subject).count(), 1, 'the thread stays listed');
    assert.ok(shell.consoleMessages.some((line) => line.includes('Failed to archive:')));
  });
});

describe('answering', () => {
  it('replies in the thread and forwards outside it', async () => {
    const shell = await openMail();
    const { page } = shell;
    const subject = 'Invoice INV-2291 for October deliveries';
    await row(page, subject).click();
    await page.locator('article[data-message-id]').first().waitFor();
    const count = async () =>
      Number(
        /\((\d+)\)/.exec(
          (await page.getByRole('tab', { name: /^Messages/ }).textContent()) ?? '',
        )?.[1],
      );
    const before = await count();

    // The buttons under the messages act on the last one.
    await page.getByRole('button', { name: 'Reply', exact: true }).last().click();
    const subjectField = page.getByLabel('Subject');
    await subjectField.waitFor();
    assert.equal(await subjectField.inputValue(), `Re: ${subject}`);
    await page.getByRole('button', { name: 'Send', exact: true }).click();
    await eventually(
      'the reply was sent',
      async () => (await answered('POST', '/send')).length === 1,
    );
    await eventually('the thread shows the reply', async () => (await count()) === before + 1);
    const [reply] = await suite.service.requests('POST', '/send');
    const body = reply?.body as { thread_id?: string; reply_to_message_id?: string };
    assert.ok(body.thread_id, 'a reply names its thread');
    assert.ok(body.reply_to_message_id, 'a reply names the answered message');

    await page.getByRole('button', { name: 'Forward', exact: true }).last().click();
    assert.equal(await page.getByLabel('Subject').inputValue(), `Fwd: ${subject}`);
    await page.getByPlaceholder('Recipients (comma-separated)').fill('partner@example.com');
    await page.getByRole('button', { name: 'Send', exact: true }).click();
    await eventually(
      'the forward was sent',
      async () => (await answered('POST', '/send')).length === 2,
    );
    const forward = (await suite.service.requests('POST', '/send'))[1]?.body as Record<
      string,
      unknown
    >;
    assert.equal(forward.thread_id, undefined, 'a forward starts a new thread');
    assert.deepEqual(forward.to_addresses, [{ email: 'partner@example.com' }]);
    assertNoPageErrors(shell);
  });
});

describe('paging', () => {
  it('loads page after page near the end, without repeats while new mail arrives', async () => {
    const bulk = await suite.service.control<{ account_id: string; inserted: number }>(
      'POST',
      '/control/mail/bulk',
      { count: 100 },
    );
    assert.equal(bulk.inserted, 100);
    const shell = await openMail();
    const { page } = shell;
    await eventually('the first page shows', async () => (await rows(page).count()) >= 30);
    const first = await rowIds(page);
    assert.equal(first.length, 30, 'one page of 30 threads');

    // New mail pushes every older thread one place down: the next page overlaps the first.
    for (const n of [1, 2]) {
      await suite.service.control('POST', '/control/mail/deliver', {
        account_id: bulk.account_id,
        from: { email: `late${String(n)}@example.com`, name: `Late ${String(n)}` },
        subject: `Late arrival ${String(n)}`,
        text: 'arrived while paging',
      });
    }
    await row(page, 'Late arrival 2').waitFor();

    const list = page.getByTestId('mail-thread-list');
    await eventually(
      'every page loaded',
      async () => {
        await list.evaluate((element) => {
          element.scrollTop = element.scrollHeight;
          element.dispatchEvent(new Event('scroll'));
        });
        return (await page.getByText('No more emails').count()) === 1;
      },
      30_000,
    );
    const ids = await rowIds(page);
    assert.equal(new Set(ids).size, ids.length, 'no thread shows twice');
    const threadCalls = (await suite.service.requests('GET', '/threads?')).map((call) => call.url);
    const offsets = threadCalls
      .map((url) => new URL(url, 'http://x').searchParams.get('offset'))
      .filter((offset) => offset !== null && offset !== '0');
    assert.ok(offsets.length >= 3, `further pages were asked for (${offsets.join(', ')})`);
    assertNoPageErrors(shell);
  });
});

describe('hostile mail', () => {
  it('runs nothing, loads nothing from the web and never moves the page', async () => {
    const shell = await openMail();
    const { page } = shell;
    const outgoing: string[] = [];
    // Chromium reports what the frame's policy refused as a request failed with "csp"; any other
    // ending means the request really left for the tracker.
    page.on('requestfailed', (request) => {
      if (request.url().includes('127.0.0.1:9') && request.failure()?.errorText !== 'csp') {
        outgoing.push(request.url());
      }
    });
    page.on('requestfinished', (request) => {
      if (request.url().includes('127.0.0.1:9')) outgoing.push(request.url());
    });
    const startUrl = page.url();
    await page.getByPlaceholder('Search emails...').fill('paypa1-security');
    const hostile = rows(page).filter({ hasText: 'Security test' });
    await eventually('the hostile mail is listed', async () => (await hostile.count()) >= 8);
    const subjects = await hostile.evaluateAll((elements) =>
      elements.map((element) => element.getAttribute('data-thread-id') ?? ''),
    );
    for (const threadId of subjects) {
      await page.locator(`[data-thread-id="${threadId}"]`).click();
      await page.locator('article[data-message-id]').first().waitFor();
      const frames = page.locator('article iframe');
      if ((await frames.count()) === 0) continue;
      const frame = page.frameLocator('article iframe').first();
      await frame.locator('body').waitFor();
      // Hover and press whatever the mail offers: links, buttons, the overlay.
      for (const target of (await frame.locator('a, button, div, p, img').all()).slice(0, 12)) {
        await target.hover({ timeout: 1000, force: true }).catch(() => undefined);
        await target.click({ timeout: 1000, force: true }).catch(() => undefined);
      }
      // The app's own controls stay reachable above any "overlay" the mail draws.
      await page.getByRole('button', { name: 'More actions' }).click({ timeout: 20_000 });
      await page.keyboard.press('Escape');
    }
    await new Promise((resolve) => setTimeout(resolve, 500));
    const probes = await page.evaluate(() => (window as unknown as ProbeWindow).__mailProbeCount);
    assert.equal(probes, 0, 'no script of a mail ran');
    assert.equal(page.url(), startUrl, 'the app never navigated');
    assert.deepEqual(outgoing, [], 'no tracker or remote resource was fetched');
    const opened = await page.evaluate(
      () =>
        (window as unknown as ShellWindow).__velmoraTestBridge?.calls.filter(
          (call) => call.command === 'plugin:opener|open_url' || call.command === 'open_file',
        ) ?? [],
    );
    assert.deepEqual(opened, [], 'no dangerous link reached the opener');
    assertNoPageErrors(shell);
  });

  it('hands web links to the host opener and saves runnable attachments unopened', async () => {
    await suite.service.control('POST', '/control/mail/deliver', {
      from: { email: 'partner@example.com', name: 'Partner' },
      subject: 'Tracking link',
      html: '<p>Track it <a href="https://tracking.example.com/parcel/42">here</a>.</p>',
    });
    const shell = await openMail();
    const { page } = shell;
    await row(page, 'Tracking link').click();
    const frame = page.frameLocator('article iframe').first();
    await frame.getByRole('link', { name: 'here' }).click();
    await eventually('the opener got the address', async () =>
      page.evaluate(() =>
        ((window as unknown as ShellWindow).__velmoraTestBridge?.calls ?? []).some(
          (call) =>
            call.command === 'plugin:opener|open_url' &&
            (call.args as { url?: string }).url === 'https://tracking.example.com/parcel/42',
        ),
      ),
    );
    assert.equal(new URL(page.url()).pathname, '/');

    await row(page, 'Documents you asked for').click();
    const chips = page.locator('article').getByRole('button', {
      name: /setup\.exe|install\.sh|launcher\.desktop|statement\.html|report\.txt/,
    });
    await chips.first().waitFor();
    await page.evaluate(() => (window as unknown as ShellWindow).__velmoraTestBridge?.clearCalls());
    for (const name of ['setup.exe', 'install.sh', 'launcher.desktop', 'statement.html']) {
      await page
        .locator('article')
        .getByRole('button', { name: new RegExp(name.replace('.', '\\.')) })
        .click();
      await page.getByText('Saved to Downloads').first().waitFor();
    }
    const commands = await page.evaluate(() =>
      ((window as unknown as ShellWindow).__velmoraTestBridge?.calls ?? []).map(
        (call) => call.command,
      ),
    );
    assert.ok(
      !commands.includes('open_file'),
      `nothing runnable was opened: ${commands.join(', ')}`,
    );
    assert.equal(commands.filter((command) => command === 'save_file_as').length, 4);
    assertNoPageErrors(shell);
  });
});

describe('list races', () => {
  it('drops a slow search answer that a newer search overtook', async () => {
    const shell = await openMail();
    const { page } = shell;
    await eventually('the inbox shows', async () => (await rows(page).count()) > 5);
    await suite.service.control('POST', '/control/faults', {
      method: 'GET',
      path: '/api/v1/mail/orgs/:orgId/threads',
      delay_ms: 1500,
      times: 1,
    });
    const search = page.getByPlaceholder('Search emails...');
    await search.fill('Container');
    await search.fill('Invoice');
    await row(page, 'Invoice INV-2291').waitFor();
    // Long after the slow answer came back, the list still answers the newer search.
    await eventually(
      'the slow answer arrived',
      async () => (await suite.service.requests('GET', 'search=Container')).length > 0,
    );
    await new Promise((resolve) => setTimeout(resolve, 2000));
    assert.equal(await row(page, 'Container MSKU').count(), 0, 'the older answer was dropped');
    assert.ok((await row(page, 'Invoice INV-2291').count()) >= 1);
    assertNoPageErrors(shell);
  });
});
