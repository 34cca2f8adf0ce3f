// The IT helpdesk in Debian's Chromium against the stand-in Velmora service and its demo data
// (Acme Logistics): a member raises a ticket, an agent hears of it and works it, the reporter
// confirms the resolution; and a refused helpdesk call leaves the session alone.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, type ShellPage } from './support.js';

const suite = useStandInSuite({ demoData: true });

const TITLE = 'Label printer at the packing bench jams';

async function openHelpdesk(username: string): Promise<ShellPage> {
  const shell = await suite.openPage('/');
  await signIn(shell.page, username);
  await shell.page
    .getByRole('navigation', { name: 'Workspace' })
    .getByRole('button', { name: 'IT Helpdesk' })
    .click();
  await shell.page.getByRole('heading', { name: 'IT Helpdesk', exact: true }).waitFor();
  return shell;
}

const row = (page: Page, text: string) => page.getByRole('row').filter({ hasText: text });

async function addComment(page: Page, text: string, internal = false): Promise<void> {
  await page.getByRole('textbox', { name: 'Comment' }).click();
  await page.keyboard.type(text);
  if (internal) await page.getByLabel('Internal note').check();
  await page.getByRole('button', { name: 'Add Comment' }).click();
  await page.getByTestId('ticket-comment').filter({ hasText: text }).waitFor();
}

describe('helpdesk', () => {
  it('takes a ticket from its reporter through the agent back to a confirmed resolution', async () => {
    const agent = await openHelpdesk('baraka');
    const reporter = await openHelpdesk('neema');

    // neema raises a ticket.
    await reporter.page.getByRole('button', { name: 'New Ticket' }).click();
    const form = reporter.page.getByRole('dialog', { name: 'New Ticket' });
    await form.getByLabel('Title').fill(TITLE);
    await form.getByLabel('Description').fill('It stops after every third label.\nSecond line.');
    await form.getByRole('button', { name: 'Create Ticket' }).click();
    await form.waitFor({ state: 'detached' });
    await row(reporter.page, TITLE).waitFor();
    const number = /#(\d+)/.exec(await row(reporter.page, TITLE).innerText())?.[1];
    assert.ok(number, 'the new ticket has a number');

    // baraka, an active agent, hears of the new unassigned ticket.
    await agent.page
      .getByRole('status')
      .filter({ hasText: `#${number} ${TITLE}` })
      .waitFor();
    await agent.page.getByRole('button', { name: 'Refresh' }).click();
    await row(agent.page, TITLE).click();
    await agent.page.getByText('It stops after every third label.').waitFor();
    await addComment(agent.page, 'Cleaning the rollers now.');
    await addComment(agent.page, 'Toner supplier is late again.', true);
    await agent.page.getByText('Internal', { exact: true }).waitFor();

    // The reporter sees the reply but never the internal note.
    await row(reporter.page, TITLE).click();
    await reporter.page.getByTestId('ticket-comment').filter({ hasText: 'Cleaning' }).waitFor();
    assert.equal(await reporter.page.getByText('Toner supplier').count(), 0);
    assert.equal(await reporter.page.getByRole('button', { name: 'Transfer Ticket' }).count(), 0);

    // baraka transfers it to amina, who resolves it.
    await agent.page.getByRole('button', { name: 'Transfer Ticket' }).click();
    await agent.page.getByRole('combobox', { name: 'Transfer to' }).click();
    await agent.page.getByRole('option', { name: /amina/i }).first().click();
    await agent.page.getByPlaceholder('Reason for transfer...').fill('Needs a purchase order');
    await agent.page.getByRole('button', { name: 'Confirm Transfer' }).click();
    await agent.page
      .getByRole('button', { name: 'Confirm Transfer' })
      .waitFor({ state: 'detached' });
    await eventually('the ticket was transferred', async () =>
      (await suite.service.requests('PUT', '/transfer')).some((call) => call.status === 200),
    );

    const manager = await openHelpdesk('amina');
    await row(manager.page, TITLE).click();
    await manager.page.getByRole('combobox', { name: 'Ticket status' }).click();
    await manager.page.getByRole('option', { name: 'Resolved' }).click();
    await eventually('the ticket was resolved', async () =>
      (await suite.service.requests('PUT', '/tickets/')).some(
        (call) => (call.body as { status?: string } | null)?.status === 'resolved',
      ),
    );

    // neema confirms through the notification's action and the dialog.
    await reporter.page
      .getByRole('navigation', { name: 'Workspace' })
      .getByRole('button', { name: 'Chats', exact: true })
      .click();
    await reporter.page
      .getByRole('navigation', { name: 'Conversations' })
      .getByRole('button', { name: /Notifications/ })
      .click();
    await reporter.page
      .getByRole('article', { name: `Ticket #${number} marked as Resolved` })
      .getByRole('button', { name: /Review & Confirm/ })
      .click();
    await reporter.page.getByRole('button', { name: 'Back to tickets' }).click();
    const confirm = reporter.page.getByRole('dialog', { name: 'Confirm Ticket Resolution' });
    await confirm.getByText(`#${number} — ${TITLE}`).waitFor();
    await confirm.getByRole('button', { name: /Yes, issue is resolved/ }).click();
    await confirm.waitFor({ state: 'detached' });
    await row(reporter.page, TITLE).getByText('Closed').waitFor();

    for (const shell of [agent, reporter, manager]) assert.deepEqual(shell.pageErrors, []);
  });

  it('starts work from elsewhere: a ticket from a mail thread, remote support from a ticket', async () => {
    // amina, who reads the shared support inbox, turns a customer's mail into a ticket.
    const manager = await openHelpdesk('amina');
    await manager.page.getByRole('button', { name: 'New Ticket' }).click();
    const form = manager.page.getByRole('dialog', { name: 'New Ticket' });
    await form.getByRole('button', { name: 'Create from Email' }).click();
    const picker = manager.page.getByRole('complementary', { name: 'Select Email' });
    await picker.getByText('Damaged pallets on delivery DN-7781').click();
    await form.getByText(/^Linked: /).waitFor();
    assert.equal(
      await form.getByLabel('Title').inputValue(),
      'Damaged pallets on delivery DN-7781',
    );
    assert.match(await form.getByLabel('Description').inputValue(), /Four pallets arrived/);
    await form.getByRole('button', { name: 'Create Ticket' }).click();
    await form.waitFor({ state: 'detached' });
    await row(manager.page, 'Damaged pallets on delivery DN-7781').waitFor();

    // baraka works neema's VPN ticket and asks for a look at her screen from it.
    const reporter = await openHelpdesk('neema');
    const agent = await openHelpdesk('baraka');
    await row(agent.page, 'VPN drops every few minutes').click();
    await agent.page.getByRole('button', { name: 'Launch Remote Support' }).click();
    const waiting = agent.page.getByRole('status', { name: 'Waiting for approval...' });
    await waiting.getByText(/needs to accept the request/).waitFor();
    const request = reporter.page.getByRole('dialog', { name: 'Remote Support Request' });
    await request.getByText(/Baraka Mwita\s*wants to view your screen/).waitFor();
    await request.getByRole('button', { name: 'Decline' }).click();
    await waiting.waitFor({ state: 'detached' });

    for (const shell of [manager, agent, reporter]) assert.deepEqual(shell.pageErrors, []);
  });

  it('keeps the session when a helpdesk call answers 401', async () => {
    await suite.service.control('POST', '/control/faults', {
      path: '/api/v1/helpdesk/orgs/:orgId/tickets',
      method: 'GET',
      status: 401,
      error: 'Token rejected',
      times: 1,
    });
    const { page, pageErrors } = await openHelpdesk('neema');
    await eventually('the refused list call was made', async () =>
      (await suite.service.requests('GET', '/helpdesk/orgs/')).some((call) => call.status === 401),
    );
    await page.getByRole('button', { name: 'Refresh' }).click();
    await page.getByRole('button', { name: 'New Ticket' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Sign In' }).count(), 0);
    assert.deepEqual(pageErrors, []);
  });
});
