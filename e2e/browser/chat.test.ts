// The chat in Debian's Chromium against the stand-in Velmora service, each person in a browser
// context of their own: messages both ways with unread counts, read marks and typing, edits,
// deletions, reactions, pins and replies; files and pictures; a dropped realtime channel; and a
// long history that only ever puts a screenful of rows into the page.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Locator, Page } from 'playwright-core';
import {
  DEMO_PASSWORD,
  eventually,
  signIn,
  useStandInSuite,
  type ShellPage,
  type ShellWindow,
} from './support.js';

const suite = useStandInSuite();

const NAMES: Record<string, string> = {
  amina: 'Amina Mushi',
  baraka: 'Baraka Mwita',
  neema: 'Neema Kileo',
  juma: 'Juma Said',
};

interface Seeded {
  users: Record<string, { id: string }>;
  conversations: Record<string, { id: string }>;
}

/** amina, baraka, neema and juma, with the given conversations. */
const seed = (conversations: object[]) =>
  suite.service.control<Seeded>('POST', '/control/seed', {
    users: Object.entries(NAMES).map(([username, name]) => ({
      username,
      password: DEMO_PASSWORD,
      display_name: name,
    })),
    conversations,
  });

const idOf = (seeded: Seeded, name: string): string => {
  const id = seeded.users[name]?.id ?? seeded.conversations[name]?.id;
  assert.ok(id, `${name} was seeded`);
  return id;
};

async function openChats(
  username: string,
  path = '/',
  init?: (page: Page) => Promise<unknown>,
): Promise<ShellPage> {
  const shell = await suite.openPage(path, init);
  await signIn(shell.page, username);
  await shell.page.getByRole('heading', { name: 'Chats', exact: true }).waitFor();
  return shell;
}

const row = (page: Page, title: string) =>
  page
    .getByRole('navigation', { name: 'Conversations' })
    .getByTestId('conversation-row')
    .filter({ hasText: title });

async function openConversation(page: Page, title: string): Promise<void> {
  await row(page, title).click();
  await page.getByRole('heading', { name: title, level: 2, exact: true }).waitFor();
  await page.getByTestId('message-list').waitFor();
}

/** The message whose text is exactly `text`. */
const bubble = (page: Page, text: string) =>
  page.getByTestId('message').filter({ has: page.getByText(text, { exact: true }) });

const composer = (page: Page) => page.getByPlaceholder('Type a message...');

async function send(page: Page, text: string): Promise<void> {
  await composer(page).fill(text);
  await composer(page).press('Enter');
}

/** Opens the "More options" menu of a message. */
async function messageMenu(message: Locator): Promise<Locator> {
  await message.getByRole('paragraph').first().hover();
  await message.getByRole('button', { name: 'More options' }).click();
  return message.page().getByRole('menu', { name: 'Message options' });
}

async function react(message: Locator, emoji: string): Promise<void> {
  await message.getByRole('paragraph').first().hover();
  await message.getByRole('button', { name: `React ${emoji}`, exact: true }).click();
}

const headerLine = (page: Page) => page.getByTestId('header-line');

/** Whether the element with this id is inside the visible part of the message list. */
const shownInList = (page: Page, elementId: string) =>
  page.evaluate((id) => {
    const element = document.getElementById(id);
    const list = document.querySelector('[data-testid="message-list"]');
    if (element === null || list === null) return false;
    const box = element.getBoundingClientRect();
    const view = list.getBoundingClientRect();
    return box.bottom > view.top + 1 && box.top < view.bottom - 1;
  }, elementId);

/** The page shell's signature font, asked for from the web-font service (refused in tests). */
const SHELL_FONT = 'https://fonts.googleapis.com/css2?family=Dancing+Script';

/** No uncaught error, and nothing but the shell's font asked of another machine. */
function assertClean(...shells: ShellPage[]): void {
  for (const shell of shells) {
    assert.deepEqual(shell.pageErrors, []);
    assert.deepEqual(
      shell.blockedRequests.filter((url) => !url.startsWith(SHELL_FONT)),
      [],
    );
  }
}

describe('a direct conversation between two people', () => {
  it('carries messages both ways with unread counts, read marks, typing, edits, deletions, reactions, pins and replies', async () => {
    await seed([
      {
        key: 'direct',
        type: 'direct',
        members: ['baraka', 'amina'],
        messages: [{ from: 'baraka', text: 'Note', count: 30 }],
      },
      {
        key: 'weekend',
        type: 'group',
        name: 'Weekend plans',
        members: ['amina', 'baraka'],
        messages: [{ from: 'amina', text: 'Who brings the charcoal?' }],
      },
    ]);
    const amina = await openChats('amina');
    const baraka = await openChats('baraka');
    const a = amina.page;
    const b = baraka.page;
    await openConversation(a, 'Baraka Mwita');

    // Sent while baraka has no conversation open: counted unread on his side.
    await send(a, 'Hello Baraka');
    await bubble(a, 'Hello Baraka').getByLabel('Sent', { exact: true }).waitFor();
    assert.equal(await composer(a).inputValue(), '');
    const aminaRow = row(b, 'Amina Mushi');
    await aminaRow.getByLabel('1 unread').waitFor();
    assert.match(await aminaRow.innerText(), /Hello Baraka/);
    assert.equal(await bubble(a, 'Hello Baraka').count(), 1, 'the own message shows once');
    assert.equal(await bubble(a, 'Hello Baraka').getAttribute('data-mine'), 'true');

    // Opening it clears the count and tells amina it was read.
    await openConversation(b, 'Amina Mushi');
    await bubble(b, 'Hello Baraka').waitFor();
    assert.equal(await bubble(b, 'Hello Baraka').getAttribute('data-mine'), 'false');
    await aminaRow.getByLabel('1 unread').waitFor({ state: 'detached' });
    await bubble(a, 'Hello Baraka').getByLabel('Read', { exact: true }).waitFor();

    // Typing shows in amina's header until the message arrives.
    await composer(b).fill('Hi Amina');
    await headerLine(a).getByText('typing...', { exact: true }).waitFor();
    await composer(b).press('Enter');
    await bubble(a, 'Hi Amina').waitFor();
    await eventually('the typing notice is gone', async () => {
      return !(await headerLine(a).innerText()).includes('typing');
    });
    assert.equal(await bubble(b, 'Hi Amina').count(), 1);
    await eventually('baraka’s list shows his own last message', async () =>
      (await aminaRow.innerText()).includes('You: Hi Amina'),
    );

    // Amina edits one message and deletes another.
    const hello = bubble(a, 'Hello Baraka');
    await hello.getByRole('paragraph').hover();
    await hello.getByRole('button', { name: 'Edit', exact: true }).click();
    const editor = a.getByRole('textbox', { name: 'Edit message' });
    await editor.fill('Hello Baraka, how was the trip?');
    await editor.press('Enter');
    const edited = bubble(a, 'Hello Baraka, how was the trip?');
    await edited.getByText('edited', { exact: true }).waitFor();

    await send(a, 'Sent to the wrong chat');
    await bubble(b, 'Sent to the wrong chat').waitFor();
    a.once('dialog', (dialog) => {
      assert.equal(dialog.message(), "Delete this message? This can't be undone.");
      void dialog.accept();
    });
    const wrong = await messageMenu(bubble(a, 'Sent to the wrong chat'));
    await wrong.getByRole('menuitem', { name: 'Delete' }).click();
    await bubble(a, 'Sent to the wrong chat').waitFor({ state: 'detached' });

    // Baraka sees both once he opens the conversation again.
    await openConversation(b, 'Weekend plans');
    await openConversation(b, 'Amina Mushi');
    await bubble(b, 'Hello Baraka, how was the trip?').getByText('edited').waitFor();
    assert.equal(await bubble(b, 'Sent to the wrong chat').count(), 0);

    // Reactions: both add one, then amina takes hers back.
    await react(bubble(a, 'Hi Amina'), '👍');
    await bubble(b, 'Hi Amina').getByRole('button', { name: '👍 1', exact: true }).waitFor();
    await react(bubble(b, 'Hi Amina'), '👍');
    const chipOf = (page: Page, count: number) =>
      bubble(page, 'Hi Amina').getByRole('button', { name: `👍 ${String(count)}`, exact: true });
    await chipOf(a, 2).waitFor();
    await chipOf(b, 2).waitFor();
    assert.equal(await chipOf(a, 2).getAttribute('aria-pressed'), 'true');
    await chipOf(a, 2).click();
    await chipOf(a, 1).waitFor();
    await chipOf(b, 1).waitFor();
    assert.equal(await chipOf(a, 1).getAttribute('aria-pressed'), 'false');
    assert.equal(await chipOf(b, 1).getAttribute('aria-pressed'), 'true');

    // A pin for everyone.
    const pinMenu = await messageMenu(bubble(b, 'Hi Amina'));
    await pinMenu.getByRole('menuitem', { name: 'Pin for everyone' }).click();
    await b.getByText('1 pinned message', { exact: true }).waitFor();
    await a.getByText('1 pinned message', { exact: true }).waitFor();
    await a.getByText('— Baraka Mwita: Hi Amina').waitFor();

    // A reply to a message far up: its quote brings the original back into view.
    const list = a.getByTestId('message-list');
    await list.evaluate((element) => {
      element.scrollTop = 0;
    });
    const first = bubble(a, 'Note 1');
    await first.waitFor();
    const firstId = (await first.getAttribute('id')) ?? '';
    assert.match(firstId, /^msg-/);
    const replyMenu = await messageMenu(first);
    await replyMenu.getByRole('menuitem', { name: 'Reply' }).click();
    await a.getByText('Replying to Baraka Mwita').waitFor();
    await send(a, 'Back to the first note');
    const reply = bubble(a, 'Back to the first note');
    await reply.waitFor();
    assert.equal(await a.getByText('Replying to Baraka Mwita').count(), 0);
    await eventually('the list followed the reply down', async () => {
      return !(await shownInList(a, firstId));
    });
    await reply.getByRole('button', { name: /Baraka Mwita\s*Note 1/ }).click();
    await eventually('the quoted message is in view', () => shownInList(a, firstId));
    // On baraka's side the quoted message is his own.
    await bubble(b, 'Back to the first note')
      .getByRole('button', { name: /You\s*Note 1/ })
      .waitFor();

    assertClean(amina, baraka);
  });
});

// A 1×1 PNG.
const PNG = Buffer.from(
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==',
  'base64',
);

/** The host's file commands, as the stand-in bridge answers them: downloads go through fetch. */
const hostFiles = (page: Page) =>
  page.addInitScript(() => {
    const downloads: { url: string; text: string }[] = [];
    Object.assign(window, {
      downloads,
      __velmoraTestBridgeAnswers: {
        get_local_file_path: null,
        download_file: async (args: {
          downloadUrl: string;
          authToken: string;
          fileName: string;
        }) => {
          const response = await fetch(args.downloadUrl, {
            headers: { Authorization: `Bearer ${args.authToken}` },
          });
          if (!response.ok) throw new Error(`HTTP ${String(response.status)}`);
          downloads.push({ url: args.downloadUrl, text: await response.text() });
          return `/cache/files/${args.fileName}`;
        },
        save_file_as: (args: { defaultName: string }) =>
          `/home/baraka/Downloads/${args.defaultName}`,
      },
    });
  });

async function chooseFiles(
  page: Page,
  entry: 'File' | 'Photos & Videos',
  files: { name: string; mimeType: string; buffer: Buffer }[],
): Promise<void> {
  const chooser = page.waitForEvent('filechooser');
  await page.getByRole('button', { name: 'Attach', exact: true }).click();
  await page
    .getByRole('menu', { name: 'Attach' })
    .getByRole('menuitem')
    .filter({ has: page.getByText(entry, { exact: true }) })
    .click();
  await (await chooser).setFiles(files);
}

describe('a group', () => {
  it('is made from the sidebar, reaches its members with the first message, and takes invitations answered both ways', async () => {
    await seed([]);
    const amina = await openChats('amina');
    const baraka = await openChats('baraka');
    const neema = await openChats('neema');
    const juma = await openChats('juma');
    const a = amina.page;

    // Amina makes "Depot crew" with baraka.
    await a.getByRole('button', { name: 'New Group', exact: true }).click();
    const dialog = a.getByRole('dialog', { name: 'New Group' });
    await dialog.getByLabel('Group name').fill('Depot crew');
    await dialog.getByPlaceholder('Search users to add...').fill('Baraka');
    await dialog.getByRole('button', { name: /Baraka Mwita/ }).click();
    await dialog.getByText('1 member selected').waitFor();
    await dialog.getByRole('button', { name: /^Create/ }).click();
    await dialog.waitFor({ state: 'detached' });
    await a.getByRole('heading', { name: 'Depot crew', level: 2, exact: true }).waitFor();
    await send(a, 'Welcome to the crew');
    await row(baraka.page, 'Depot crew').getByLabel('1 unread').waitFor();

    // She invites neema, who accepts, and juma, who declines.
    await a.getByRole('button', { name: 'Group members', exact: true }).click();
    const members = a.getByRole('dialog', { name: 'Group Members' });
    await members.getByRole('button', { name: 'Add members' }).click();
    const invite = async (name: string) => {
      await members.getByPlaceholder('Search users to add...').fill(name.split(' ')[0] ?? name);
      await members
        .getByRole('listitem')
        .filter({ hasText: name })
        .getByRole('button', { name: 'Add', exact: true })
        .click();
    };
    await invite('Neema Kileo');
    const neemaCard = neema.page.getByRole('status', { name: 'Invitation to Depot crew' });
    await neemaCard.getByText('Amina Mushi invited you').waitFor();
    await invite('Juma Said');
    const jumaCard = juma.page.getByRole('status', { name: 'Invitation to Depot crew' });
    await jumaCard.getByRole('button', { name: 'Decline' }).click();
    await jumaCard.getByText('Declined').waitFor();
    await neemaCard.getByRole('button', { name: 'Accept' }).click();
    await neemaCard.getByText('Joined!').waitFor();

    await a.getByText('Neema Kileo joined the group', { exact: true }).waitFor();
    await openConversation(neema.page, 'Depot crew');
    await send(neema.page, 'Glad to be here');
    await bubble(a, 'Glad to be here').waitFor();
    await members.getByRole('button', { name: 'Close', expanded: true }).click();
    await members.getByText(/^3 members/).waitFor();
    assert.equal(await members.getByText('Juma Said').count(), 0);
    assert.equal(await row(juma.page, 'Depot crew').count(), 0);
    await a.keyboard.press('Escape');
    await members.waitFor({ state: 'detached' });

    // The group's information, from the header's menu.
    await a.getByRole('button', { name: 'More', exact: true }).click();
    await a
      .getByRole('menu', { name: 'Conversation options' })
      .getByRole('menuitem', { name: 'Group info' })
      .click();
    await a.getByRole('dialog', { name: 'Group Info' }).getByText('Depot crew').waitFor();

    assertClean(amina, baraka, neema, juma);
  });
});

describe('files in a conversation', () => {
  it('refuses an empty file, sends a document the other side saves, and shows a sent picture', async () => {
    await seed([
      {
        key: 'direct',
        type: 'direct',
        members: ['amina', 'baraka'],
        messages: [{ from: 'baraka', text: 'Send me the notes?' }],
      },
    ]);
    const amina = await openChats('amina');
    const baraka = await openChats('baraka', '/?testBridge=1', hostFiles);
    const a = amina.page;
    const b = baraka.page;
    await openConversation(a, 'Baraka Mwita');
    await openConversation(b, 'Amina Mushi');

    await chooseFiles(a, 'File', [
      { name: 'empty.txt', mimeType: 'text/plain', buffer: Buffer.alloc(0) },
    ]);
    await a
      .getByRole('alert')
      .getByText('"empty.txt" is empty, so there is nothing to send.')
      .waitFor();
    assert.equal(await a.getByRole('list', { name: 'Files to send' }).count(), 0);

    const notes = 'Depot checklist\n- scanners\n- labels\n';
    await chooseFiles(a, 'File', [
      { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from(notes) },
    ]);
    const chips = a.getByRole('list', { name: 'Files to send' });
    await chips.getByText('notes.txt').waitFor();
    await chips.getByText(`${String(Buffer.byteLength(notes))} B`).waitFor();
    await a.getByRole('button', { name: 'Send', exact: true }).click();
    await chips.waitFor({ state: 'detached' });

    const card = b.getByTestId('message').filter({ hasText: 'notes.txt' });
    await card.getByText(`${String(Buffer.byteLength(notes))} B`).waitFor();
    await card.getByRole('button', { name: 'Save to Downloads' }).click();
    const downloads = () =>
      b.evaluate(
        () => (window as unknown as { downloads: { url: string; text: string }[] }).downloads,
      );
    await eventually('the file was downloaded', async () => (await downloads()).length === 1);
    const [download] = await downloads();
    assert.match(download?.url ?? '', /^http:\/\/localhost:8084\/api\/v1\/media\/[^/]+$/);
    assert.equal(download?.text, notes);
    const saved = await b.evaluate(() =>
      (window as ShellWindow).__velmoraTestBridge?.calls
        .filter((call) => call.command === 'save_file_as')
        .map((call) => call.args),
    );
    assert.deepEqual(saved, [{ sourcePath: '/cache/files/notes.txt', defaultName: 'notes.txt' }]);

    await chooseFiles(a, 'Photos & Videos', [
      { name: 'pixel.png', mimeType: 'image/png', buffer: PNG },
    ]);
    await a.getByRole('list', { name: 'Files to send' }).getByText('pixel.png').waitFor();
    await composer(a).press('Enter');
    const picture = b.getByTestId('message').getByRole('img', { name: 'pixel.png' });
    const shown = () =>
      picture.evaluate((image) => {
        const element = image as HTMLImageElement;
        return { src: element.src, width: element.complete ? element.naturalWidth : 0 };
      });
    await picture.waitFor();
    await eventually('the picture has loaded', async () => (await shown()).width === 1);
    assert.match((await shown()).src, /^blob:http:\/\/localhost:4173\//);

    assertClean(amina, baraka);
  });
});

describe('a dropped realtime channel', () => {
  it('keeps an unsent message with "Not connected", then sends it once the channel is back', async () => {
    const seeded = await seed([
      {
        key: 'direct',
        type: 'direct',
        members: ['amina', 'baraka'],
        messages: [{ from: 'amina', text: 'Are you at the depot?' }],
      },
    ]);
    const amina = await openChats('amina');
    const baraka = await openChats('baraka');
    await openConversation(amina.page, 'Baraka Mwita');
    const b = baraka.page;
    await openConversation(b, 'Amina Mushi');

    // The first reconnection is refused too, which leaves the channel down for about 3 s.
    await suite.service.control('POST', '/control/faults', {
      service: 'ws',
      path: '/ws',
      status: 503,
      times: 1,
    });
    const disconnects = () =>
      baraka.consoleMessages.filter((line) => line.includes('[WS] Disconnected')).length;
    await suite.service.control('POST', '/control/connections/drop', {
      user_id: idOf(seeded, 'baraka'),
    });
    await eventually('baraka’s window saw the drop', () => disconnects() === 1);
    await send(b, 'Yes, at bay 3');
    await b.getByRole('alert').getByText('Not connected', { exact: true }).waitFor();
    assert.equal(await composer(b).inputValue(), 'Yes, at bay 3');

    await eventually(
      'the channel is back',
      () => baraka.consoleMessages.filter((line) => line.includes('[WS] Connected')).length === 2,
    );
    await composer(b).press('Enter');
    await bubble(b, 'Yes, at bay 3').waitFor();
    await bubble(amina.page, 'Yes, at bay 3').waitFor();
    assert.equal(await composer(b).inputValue(), '');
    assert.equal(await b.getByText('Not connected', { exact: true }).count(), 0);
    const sent = await suite.service.control<{ message: { type?: string } | null }[]>(
      'GET',
      '/control/ws-messages',
    );
    assert.equal(sent.filter((entry) => entry.message?.type === 'send_message').length, 1);
    assert.equal(await bubble(amina.page, 'Yes, at bay 3').count(), 1);

    assertClean(amina, baraka);
  });
});

describe('a long history', () => {
  it('opens at the newest of 1000 messages, keeps few rows in the page and loads earlier pages at the top', async () => {
    const seeded = await seed([
      {
        key: 'archive',
        type: 'direct',
        members: ['baraka', 'amina'],
        messages: [{ from: 'baraka', text: 'Message', count: 1000 }],
      },
    ]);
    const amina = await openChats('amina');
    const a = amina.page;
    await openConversation(a, 'Baraka Mwita');
    const newest = bubble(a, 'Message 1000');
    await newest.waitFor();
    await eventually('the newest message is in view', async () =>
      shownInList(a, (await newest.getAttribute('id')) ?? ''),
    );
    const numbers = () =>
      a
        .getByTestId('message')
        .evaluateAll((rows) =>
          rows.map((element) =>
            Number(/Message (\d+)/.exec(element.textContent ?? '')?.[1] ?? NaN),
          ),
        );
    const atOpen = await numbers();
    assert.ok(atOpen.length < 50, `${String(atOpen.length)} rows in the page`);
    assert.ok(Math.min(...atOpen) > 950, 'only the newest page is loaded');

    // The next page comes slowly, so its notice can be seen.
    const conversationId = idOf(seeded, 'archive');
    await suite.service.control('POST', '/control/faults', {
      service: 'api',
      method: 'GET',
      path: `/api/v1/conversations/${conversationId}/messages`,
      delay_ms: 1500,
      times: 1,
    });
    const list = a.getByTestId('message-list');
    const toTop = () =>
      list.evaluate((element) => {
        element.scrollTop = 0;
      });
    await toTop();
    const loading = a.getByText('Loading earlier messages...', { exact: true });
    await loading.waitFor();
    await loading.waitFor({ state: 'detached' });
    await eventually('earlier messages are in the page', async () => {
      const shown = await numbers();
      return Math.min(...shown) < 951 && Math.min(...shown) > 750;
    });

    await toTop();
    await bubble(a, 'Message 751').waitFor();
    const rows = await numbers();
    assert.ok(rows.length < 100, `${String(rows.length)} rows in the page`);
    assertClean(amina);
  });
});
