// The notification centre in Debian's Chromium against the stand-in Velmora service and its demo
// data (amina's notifications in Acme Logistics): a reminder set on a notification and moved once,
// which fires on the service's clock with its toast and chime; a reminder that fired while the
// client was closed, shown at the next start; and a helpdesk ticket event that shows its toast and
// adds a notification whose action opens the helpdesk at that ticket.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, type ShellPage } from './support.js';

const suite = useStandInSuite({ demoData: true });

const TICKET_TITLE = 'New ticket assigned: #1042 Scanner at depot 3 offline';
const MINUTE = 60_000;

/** Before the interface loads: counts the oscillators the page starts in `window.tonesStarted`. */
const countTones = (page: Page) =>
  page.addInitScript(() => {
    const state = window as unknown as { tonesStarted: number };
    state.tonesStarted = 0;
    const create = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function createOscillator(this: AudioContext) {
      const oscillator = create.call(this);
      const start = oscillator.start.bind(oscillator);
      oscillator.start = (when?: number) => {
        state.tonesStarted += 1;
        start(when);
      };
      return oscillator;
    };
  });

const tonesStarted = (page: Page) =>
  page.evaluate(() => (window as unknown as { tonesStarted: number }).tonesStarted);

const navParams = (page: Page) =>
  page.evaluate(
    () => (window as unknown as { __velmora_nav_params?: unknown }).__velmora_nav_params ?? null,
  );

async function openNotifications(): Promise<ShellPage> {
  const shell = await suite.openPage('/', countTones);
  await signIn(shell.page, 'amina');
  await shell.page
    .getByRole('navigation', { name: 'Conversations' })
    .getByRole('button', { name: /Notifications/ })
    .click();
  await shell.page.getByRole('heading', { name: 'Notifications', exact: true }).waitFor();
  await card(shell.page, TICKET_TITLE).waitFor();
  return shell;
}

const card = (page: Page, title: string) => page.getByRole('article', { name: title, exact: true });

/** Answers to the client's calls on the reminders (`POST`) or on one reminder (`DELETE`). */
async function reminderCalls(method: 'POST' | 'DELETE'): Promise<number[]> {
  const address = method === 'POST' ? /\/reminders$/ : /\/reminders\/[^/]+$/;
  const calls = await suite.service.requests(method, '/reminders');
  return calls.filter((call) => address.test(call.url)).map((call) => call.status);
}

async function pendingReminderJobs(): Promise<number> {
  const jobs = await suite.service.control<{ kind: string }[]>('GET', '/control/jobs');
  return jobs.filter((job) => job.kind === 'reminder.fire').length;
}

async function setReminder(page: Page, entry: string, choice: string, start: string) {
  await card(page, entry).getByRole('button', { name: start }).click();
  const dialog = page.getByRole('dialog', { name: 'Set Reminder' });
  await dialog.getByText(`Remind me about: ${entry}`).waitFor();
  await dialog.getByRole('button', { name: choice }).click();
  await dialog.getByRole('button', { name: 'Reminder set!' }).waitFor();
  await dialog.waitFor({ state: 'detached' });
}

function assertClean(shell: ShellPage): void {
  assert.deepEqual(shell.pageErrors, []);
  assert.deepEqual(
    shell.blockedRequests.filter((url) => !url.startsWith('https://fonts.googleapis.com/')),
    [],
  );
}

describe('reminders on notifications', () => {
  it('fires a moved reminder once, on the service clock, with its toast and chime', async () => {
    const shell = await openNotifications();
    const { page } = shell;
    const jobsBefore = await pendingReminderJobs();

    await setReminder(page, TICKET_TITLE, 'In 5 min', 'Remind me');
    await card(page, TICKET_TITLE)
      .getByText(/Reminder set · \d\d:\d\d/)
      .waitFor();
    assert.equal(await pendingReminderJobs(), jobsBefore + 1);

    // Moving it adds the new reminder before the old one goes: exactly one stays.
    await setReminder(page, TICKET_TITLE, 'In 15 min', 'Reschedule');
    assert.deepEqual(await reminderCalls('POST'), [201, 201]);
    assert.deepEqual(await reminderCalls('DELETE'), [204]);
    assert.equal(await pendingReminderJobs(), jobsBefore + 1);

    await suite.service.control('POST', '/control/clock', { advance_ms: 6 * MINUTE });
    await page.waitForTimeout(500);
    assert.equal(await page.getByRole('status', { name: 'Reminder' }).count(), 0);

    await suite.service.control('POST', '/control/clock', { advance_ms: 10 * MINUTE });
    const toast = page.getByRole('status', { name: 'Reminder' });
    await toast.getByText(`⏰ Reminder: ${TICKET_TITLE}`).waitFor();
    await eventually('the chime played', async () => (await tonesStarted(page)) === 1);
    await eventually('the reminder was dismissed', async () =>
      (await suite.service.requests('POST', '/dismiss')).some((call) => call.status < 300),
    );
    // The channel lists it too, and the service keeps it for amina.
    await card(page, `⏰ Reminder: ${TICKET_TITLE}`).waitFor();
    const recorded = await suite.service.requests('POST', '/notifications');
    assert.ok(recorded.some((call) => call.status === 201 && !call.url.includes('/read')));

    await toast.getByRole('button', { name: /View Ticket/ }).click();
    await toast.waitFor({ state: 'detached' });
    assert.deepEqual(await navParams(page), { ticketId: 'demo-ticket-1042' });
    assertClean(shell);
  });

  it('shows a reminder that fired while no window was open at the next start', async () => {
    const first = await openNotifications();
    await setReminder(first.page, TICKET_TITLE, 'In 5 min', 'Remind me');
    await first.close();
    await suite.service.control('POST', '/control/clock', { advance_ms: 6 * MINUTE });

    const shell = await suite.openPage('/', countTones);
    await signIn(shell.page, 'amina');
    const toast = shell.page.getByRole('status', { name: 'Reminder' });
    await toast.getByText(`⏰ Reminder: ${TICKET_TITLE}`).waitFor();
    await eventually('the chime played', async () => (await tonesStarted(shell.page)) === 1);
    await eventually('the reminder was dismissed', async () =>
      (await suite.service.requests('POST', '/dismiss')).some((call) => call.status < 300),
    );
    assert.equal(await toast.count(), 1);
    assertClean(shell);
  });
});

describe('ticket events', () => {
  it('shows the ticket toast and a notification that opens the helpdesk at the ticket', async () => {
    const shell = await openNotifications();
    const { page } = shell;
    const lookups = await suite.service.requests('GET', '/notification-channel');
    const orgId = /\/orgs\/([^/]+)\/notification-channel/.exec(lookups[0]?.url ?? '')?.[1];
    assert.ok(orgId, 'the channel of the organisation was looked up');

    await suite.service.control('POST', '/control/events', {
      username: 'amina',
      type: 'helpdesk_event',
      payload: {
        org_id: orgId,
        ticket_id: 'ticket-77',
        actor_id: 'agent-somebody',
        event_type: 'updated',
        data: {
          title: 'Router in depot 2 rebooting',
          ticket_number: '77',
          status: 'resolved',
          priority: 'critical',
          description: 'Replaced the power supply.',
          reporter_name: 'Amina Mushi',
          category_name: 'Network',
          sla_policy_name: 'Critical 4h',
          resolution_minutes: 240,
        },
      },
    });
    const toast = page.getByRole('status', { name: 'Ticket Update' });
    await toast.getByText('#77 Router in depot 2 rebooting').waitFor();
    await toast.getByText('Resolve: 4h').waitFor();

    const pushed = card(page, 'Ticket #77 marked as Resolved');
    await pushed
      .getByText('"Router in depot 2 rebooting" has been resolved. Please confirm the resolution.')
      .waitFor();
    await eventually('the notification was recorded', async () =>
      (await suite.service.requests('POST', '/notifications')).some((call) => call.status === 201),
    );

    await pushed.getByRole('button', { name: /Review & Confirm/ }).click();
    assert.deepEqual(await navParams(page), {
      ticketId: 'ticket-77',
      action: 'confirm_resolution',
    });
    assertClean(shell);
  });
});
