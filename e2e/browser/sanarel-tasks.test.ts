// Service tasks of the equipment service in Debian's Chromium against the stand-in service and
// its demo data (Acme Logistics, where baraka is an Engineer and neema a Manager): a task of the
// installation category, whose workflow asks an Engineer and then a Manager, is created, recommended
// and approved by each of them signed in, then dragged on the board with the mouse into another
// column and opened with a plain click.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, type ShellPage, openApp } from './support.js';

const suite = useStandInSuite({ demoData: true });
const TASK = 'Install MRI scanner at Amana';

async function openSanarel(username: string): Promise<ShellPage> {
  const shell = await suite.openPage('/');
  await signIn(shell.page, username);
  await openApp(shell.page, 'Sanarel');
  await shell.page.getByRole('tab', { name: 'Tasks', exact: true }).waitFor();
  return shell;
}

const tab = (page: Page, name: string) => page.getByRole('tab', { name, exact: true }).click();

/** Opens the task from the Tasks list and takes the decision the button offers. */
async function decide(username: string, button: string) {
  const { page } = await openSanarel(username);
  await tab(page, 'Tasks');
  await page.getByRole('row').filter({ hasText: TASK }).getByRole('cell').first().click();
  await page.getByRole('heading', { name: 'Approval Chain' }).waitFor();
  await page.getByPlaceholder('Approval comments (optional)...').fill(`${username} agrees`);
  await page.getByRole('button', { name: button, exact: true }).click();
  await page.getByText(`"${username} agrees"`).waitFor();
}

describe('service tasks', () => {
  it('runs a task through its approval chain and moves it on the board', async () => {
    const { page } = await openSanarel('amina');
    await tab(page, 'Tasks');
    await page.getByRole('button', { name: 'Create Task' }).click();
    const dialog = page.getByRole('dialog', { name: 'Create Task' });
    await dialog.getByLabel('Name', { exact: true }).fill(TASK);
    await dialog.getByRole('combobox', { name: 'Category' }).click();
    await page.getByRole('option', { name: 'Installation', exact: true }).click();
    // Only the first step's role (Engineer) is offered as assignee.
    await dialog.getByRole('combobox', { name: 'Assignee' }).click();
    await page.getByRole('option', { name: /Baraka/ }).waitFor();
    await page.getByRole('option', { name: /Neema/ }).waitFor({ state: 'detached' });
    const offered = await page.getByRole('option').allInnerTexts();
    assert.ok(
      offered.some((text) => /Baraka/.test(text) && /Engineer/.test(text)),
      offered.join(),
    );
    assert.ok(!offered.some((text) => /Neema/.test(text)), offered.join());
    await page.getByRole('option', { name: /Baraka/ }).click();
    await dialog.getByRole('button', { name: 'Create Task' }).click();
    await dialog.waitFor({ state: 'detached' });
    const row = page.getByRole('row').filter({ hasText: TASK });
    await row.getByText('PENDING', { exact: true }).waitFor();

    await decide('baraka', 'Recommend for Approval');
    await decide('neema', 'Approve');

    // Back as the admin: the chain is approved, so the board shows the task to everyone.
    await tab(page, 'Kanban');
    const pending = page.getByRole('region', { name: 'Pending', exact: true });
    const inProgress = page.getByRole('region', { name: 'In Progress', exact: true });
    const card = pending.getByRole('button', { name: TASK });
    await card.waitFor();

    const alreadyInProgress = await inProgress.getByRole('button').count();
    const from = await card.boundingBox();
    const to = await inProgress.boundingBox();
    assert.ok(from && to);
    await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2 + 8, from.y + from.height / 2, { steps: 4 });
    await page.mouse.move(to.x + to.width / 2, to.y + to.height - 30, { steps: 20 });
    await page.mouse.up();
    await inProgress.getByRole('button', { name: TASK }).waitFor();
    assert.equal(await pending.getByRole('button', { name: TASK }).count(), 0);
    await eventually(
      'the move is answered',
      async () => (await suite.service.requests('PATCH', '/tasks/reorder')).length > 0,
    );
    const [sent] = await suite.service.requests('PATCH', '/tasks/reorder');
    assert.ok(sent);
    assert.equal(sent.status, 200);
    assert.equal((sent.body as { status: string }).status, 'IN_PROGRESS');
    // Dropped on the column's empty part: the end of the column.
    assert.equal((sent.body as { position: number }).position, alreadyInProgress);

    // A plain click opens the task's details, as the service now has it.
    await inProgress.getByRole('button', { name: TASK }).click();
    const details = page.getByRole('dialog', { name: 'Task Details' });
    await details.getByRole('heading', { name: TASK }).waitFor();
    await details.getByText('In Progress', { exact: true }).first().waitFor();
    await details.getByText('APPROVED', { exact: true }).first().waitFor();
  });
});
