// The Contacts screen in Debian's Chromium against the stand-in Velmora service and its demo
// data (amina's colleagues, address-book entries with their details, a group and a likely
// duplicate pair): a contact edit whose save fails half-way and is saved again without repeating
// what already reached the service, and a merge of two duplicates that is then undone.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, type ShellPage } from './support.js';

const API_PATH = '/api/v1';

const suite = useStandInSuite({ demoData: true });

async function openContacts(username: string): Promise<ShellPage> {
  const shell = await suite.openPage('/');
  await signIn(shell.page, username);
  await shell.page
    .getByRole('navigation', { name: 'Workspace' })
    .getByRole('button', { name: 'Contacts', exact: true })
    .click();
  await shell.page.getByRole('heading', { name: 'Contacts', exact: true }).waitFor();
  return shell;
}

const contactRows = (page: Page, text: string | RegExp) =>
  page.getByTestId('contact-row').filter({ hasText: text });

/** The calls answered with this method whose path ends with `suffix`. */
async function answered(method: string, suffix: string): Promise<number[]> {
  const calls = await suite.service.requests(method, '/contacts/');
  return calls
    .filter((call) => (call.url.split('?')[0] ?? '').endsWith(suffix))
    .map((call) => call.status);
}

function assertClean(shell: ShellPage): void {
  assert.deepEqual(shell.pageErrors, []);
  assert.deepEqual(
    shell.blockedRequests.filter((url) => !url.startsWith('https://fonts.googleapis.com/')),
    [],
  );
}

describe('contact editor', () => {
  it('saves again after one sub-record call fails, repeating none that succeeded', async () => {
    const shell = await openContacts('amina');
    const { page } = shell;
    await contactRows(page, 'Grace Mollel').getByRole('button').first().click();
    await page.getByRole('region', { name: 'PHONES' }).waitFor();
    const details = await suite.service.requests('GET', '/details');
    const contactId = /\/contacts\/([^/]+)\/details/.exec(details.at(-1)?.url ?? '')?.[1];
    assert.ok(contactId, 'the details of a contact were read');

    await page.getByRole('button', { name: 'Edit', exact: true }).click();
    const editor = page.getByRole('dialog');
    await editor.getByRole('region', { name: 'Basic Info' }).waitFor();
    await editor.getByLabel('Notes').fill('Prefers e-mail on Fridays.');
    const phones = editor.getByRole('region', { name: 'Phone Numbers' });
    await phones.getByRole('button', { name: 'Add' }).click();
    await phones.getByPlaceholder('Phone number').last().fill('+255 713 000 111');
    const emails = editor.getByRole('region', { name: 'Email Addresses' });
    await emails.getByRole('button', { name: 'Add' }).click();
    await emails.getByPlaceholder('Email address').last().fill('grace@home.example');
    await editor
      .getByRole('region', { name: 'Organizations' })
      .getByPlaceholder('Job title')
      .fill('Chief Financial Officer');

    // The new e-mail's call fails once; the calls before it have been made by then.
    await suite.service.control('POST', '/control/faults', {
      method: 'POST',
      path: `${API_PATH}/contacts/${contactId}/emails`,
      status: 503,
      error: 'Address book is busy',
      times: 1,
    });
    await editor.getByRole('button', { name: 'Save', exact: true }).click();
    await editor.getByRole('alert').filter({ hasText: 'Address book is busy' }).waitFor();
    assert.equal((await answered('PUT', `/${contactId}/edit`)).length, 1);
    assert.deepEqual(await answered('POST', `/${contactId}/phones`), [201]);
    assert.equal((await answered('PUT', '/organizations/')).length, 0);

    await editor.getByRole('button', { name: 'Save', exact: true }).click();
    await editor.waitFor({ state: 'detached' });
    assert.equal((await answered('PUT', `/${contactId}/edit`)).length, 1);
    assert.deepEqual(await answered('POST', `/${contactId}/phones`), [201]);
    assert.equal(
      (await answered('POST', `/${contactId}/emails`)).filter((status) => status < 300).length,
      1,
    );
    assert.equal((await answered('PUT', '')).filter((status) => status < 300).length, 2);

    // The reloaded details hold each new value once.
    const phonesCard = page.getByRole('region', { name: 'PHONES' });
    await phonesCard.getByText('+255 713 000 111').waitFor();
    assert.equal(await phonesCard.getByText('+255 713 000 111').count(), 1);
    assert.equal(
      await page.getByRole('region', { name: 'EMAILS' }).getByText('grace@home.example').count(),
      1,
    );
    await page
      .getByRole('region', { name: 'ORGANIZATIONS' })
      .getByText('Chief Financial Officer', { exact: false })
      .waitFor();
    assertClean(shell);
  });
});

describe('duplicates', () => {
  it('merges a likely duplicate pair and undoes the merge', async () => {
    const shell = await openContacts('amina');
    const { page } = shell;
    await contactRows(page, 'Otieno, Peter').waitFor();
    assert.equal(await contactRows(page, /Otieno/).count(), 2);

    await page.getByRole('button', { name: /^(Find duplicates|Duplicates)/ }).click();
    await page.getByRole('heading', { name: /Possible Duplicates/ }).waitFor();
    await page.getByRole('button', { name: 'Scan Now' }).click();
    const pair = page.getByTestId('duplicate-pair').filter({ hasText: 'Otieno, Peter' });
    await pair.waitFor();
    assert.match(await pair.innerText(), /\d+% match/);

    await pair.getByRole('button', { name: 'Review' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText(/(Very High|High|Medium|Low) match — \d+%/).waitFor();
    await dialog.getByRole('button', { name: 'Merge', exact: true }).click();
    await dialog.waitFor({ state: 'detached' });
    await pair.waitFor({ state: 'detached' });
    await eventually('the list holds one Peter Otieno', async () => {
      return (await contactRows(page, /Otieno/).count()) === 1;
    });
    assert.equal((await answered('POST', '/merge')).length, 1);

    await page.getByRole('button', { name: 'Recently Merged' }).click();
    const merged = page.getByTestId('recent-merge').first();
    await merged.waitFor();
    assert.match(await merged.innerText(), /Merged with/);
    await merged.getByRole('button', { name: 'Undo' }).click();
    await merged.waitFor({ state: 'detached' });
    await pair.waitFor();
    await eventually('the list holds both entries again', async () => {
      return (await contactRows(page, /Otieno/).count()) === 2;
    });
    assert.equal((await answered('POST', '/undo')).filter((status) => status < 300).length, 1);
    assertClean(shell);
  });
});
