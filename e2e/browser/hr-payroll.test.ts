// HR and payroll in Debian's Chromium against the stand-in Velmora service and its demo data
// (Acme Logistics): an employee clocks in and out and applies for leave, a manager approves and
// recalls it while the balance follows; a payroll run for the three weekly-paid warehouse hands is
// made and approved, and its payslips add up to it.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Locator, Page } from 'playwright-core';
import { signIn, useStandInSuite, type ShellPage, openApp } from './support.js';

const suite = useStandInSuite({ demoData: true });

async function openModule(username: string, entry: string): Promise<ShellPage> {
  const shell = await suite.openPage('/');
  await signIn(shell.page, username);
  await openApp(shell.page, entry);
  await shell.page.getByRole('heading', { name: entry, exact: true }).waitFor();
  return shell;
}

const tab = (page: Page, name: string) => page.getByRole('tab', { name, exact: true }).click();

/** Picks in a searchable dropdown by typing part of the option. */
async function search(scope: Locator, page: Page, label: string, text: string, option: RegExp) {
  await scope.getByRole('combobox', { name: label }).click();
  await page.keyboard.type(text);
  await page.getByRole('option', { name: option }).first().click();
}

/** Picks today in the date picker of a labelled field. */
async function today(scope: Locator, page: Page, label: string) {
  await scope.getByRole('group', { name: label }).getByRole('button').first().click();
  await page.getByRole('button', { name: 'Today', exact: true }).click();
}

/** The balance the leave dialog shows for Annual Leave today, then closes it. */
async function annualBalance(page: Page): Promise<string> {
  await page.getByRole('button', { name: 'Apply for Leave' }).click();
  const dialog = page.getByRole('dialog', { name: 'Apply for Leave' });
  await search(dialog, page, 'Leave Type', 'Annual', /Annual Leave/);
  await today(dialog, page, 'From');
  await today(dialog, page, 'To');
  const balance = dialog.getByTestId('leave-balance');
  await balance.waitFor();
  const text = await balance.innerText();
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  return text;
}

const amount = (text: string): number => Number(text.replace(/[^\d]/g, ''));

describe('HR and payroll', () => {
  it('clocks an employee in and out, and takes leave through approval and recall', async () => {
    const employee = await openModule('baraka', 'HR Management');
    const { page } = employee;
    await tab(page, 'Attendance');
    for (const direction of ['Clock In', 'Clock Out']) {
      await page.getByRole('button', { name: direction, exact: true }).click();
      const dialog = page.getByRole('dialog', { name: direction });
      await search(dialog, page, 'Employee', 'Baraka', /Baraka Mwita/);
      await dialog.getByRole('button', { name: direction, exact: true }).click();
      await dialog.waitFor({ state: 'detached' });
    }
    const row = page.getByRole('row').filter({ hasText: 'Baraka Mwita' });
    await row.getByText(/^\d+\.\dh$/).waitFor();

    await tab(page, 'Leave');
    assert.match(await annualBalance(page), /Used: 0 · Remaining: 28/);
    await page.getByRole('button', { name: 'Apply for Leave' }).click();
    const apply = page.getByRole('dialog', { name: 'Apply for Leave' });
    await search(apply, page, 'Leave Type', 'Annual', /Annual Leave/);
    await today(apply, page, 'From');
    await today(apply, page, 'To');
    await apply.getByLabel('Reason').fill('Clinic appointment');
    await apply.getByRole('button', { name: 'Submit Application' }).click();
    await apply.waitFor({ state: 'detached' });
    assert.match(await annualBalance(page), /Pending: 1 · Remaining: 27/);

    const manager = await openModule('amina', 'HR Management');
    await tab(manager.page, 'Leave');
    const request = manager.page.getByRole('row').filter({ hasText: 'Clinic appointment' });
    await request.getByRole('button', { name: 'Approve' }).click();
    await request.waitFor({ state: 'detached' });
    assert.match(await annualBalance(page), /Used: 1 · Remaining: 27/);

    await manager.page.getByRole('combobox', { name: 'Status filter' }).click();
    await manager.page.getByRole('option', { name: 'Approved' }).click();
    await request.getByRole('button', { name: 'Recall' }).click();
    await request.waitFor({ state: 'detached' });
    assert.match(await annualBalance(page), /Used: 0 · Remaining: 28/);
  });

  it('runs payroll for three employees, approves it, and its payslips add up', async () => {
    const { page } = await openModule('amina', 'Payroll');
    await tab(page, 'Run Payroll');
    await page.getByRole('button', { name: 'Run Payroll', exact: true }).click();
    const dialog = page.getByRole('dialog', { name: 'New Payroll Run' });
    await dialog.getByRole('combobox', { name: 'Frequency' }).click();
    await page.getByRole('option', { name: 'Weekly', exact: true }).click();
    await today(dialog, page, 'Period Start *');
    await today(dialog, page, 'Period End *');
    await dialog.getByRole('button', { name: 'Run Payroll' }).click();
    await dialog.waitFor({ state: 'detached' });

    const run = page.getByTestId('run-row').filter({ hasText: 'Weekly' });
    await run.getByText('draft').waitFor();
    assert.equal(await run.getByRole('cell').nth(2).innerText(), '3');
    const runNet = amount(await run.getByTestId('run-net').innerText());
    await run.getByRole('button', { name: 'Payslips' }).click();
    await page.getByTestId('payslip-row').nth(2).waitFor();
    const rows = page.getByTestId('payslip-row');
    assert.equal(await rows.count(), 3);
    const nets = (await page.getByTestId('payslip-net').allInnerTexts()).map(amount);
    assert.equal(
      nets.reduce((sum, net) => sum + net, 0),
      runNet,
    );
    assert.equal(amount(await page.getByTestId('payslips-total-net').innerText()), runNet);
    // Joseph: 95,000 a week; NSSF 9,500; NHIF 2,850; PAYE 8% of what 85,500 exceeds the weekly
    // threshold (270,000 x 12 / 52) by, 1,855.
    await rows.filter({ hasText: 'Joseph Massawe' }).getByText('TZS 80,795').waitFor();

    await run.getByRole('button', { name: 'Approve' }).click();
    await run.getByText('completed').waitFor();
    assert.equal(await run.getByRole('button', { name: 'Cancel' }).count(), 0);
  });
});
