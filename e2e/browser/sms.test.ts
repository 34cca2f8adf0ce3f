// Fulmo SMS in Debian's Chromium against the stand-in service and Acme's demo account (4,940
// units left of a Standard package, the approved sender ID "ACME"): a bulk send with a variable to
// amina's "Key suppliers" contact group, and a Starter package bought through the payments dialog
// raising the balance once the payment settles.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, openApp } from './support.js';

const suite = useStandInSuite({ demoData: true });

async function openSms(): Promise<Page> {
  const { page } = await suite.openPage('/?testBridge=1');
  await signIn(page, 'amina');
  await openApp(page, 'Fulmo SMS');
  await page.getByRole('heading', { name: 'Fulmo SMS', exact: true }).waitFor();
  await page.getByTestId('sms-available-units').waitFor();
  return page;
}

describe('Fulmo SMS', () => {
  it('sends a bulk SMS with a variable to a contact group and lists its batch', async () => {
    const page = await openSms();
    await page.getByRole('tab', { name: 'Bulk', exact: true }).click();

    await page.getByRole('button', { name: /Select from Group/ }).click();
    const picker = page.getByRole('dialog', { name: 'Select groups to add recipients' });
    await picker.getByRole('button', { name: /Key suppliers/ }).click();
    await picker.getByText('Added 2 contacts from "Key suppliers"').waitFor();
    await picker.getByRole('button', { name: 'Done' }).click();
    await page.getByTestId('recipient-count').getByText('2 recipients').waitFor();

    await page
      .getByRole('textbox', { name: 'Message Template *' })
      .fill('Hello {{name}}, your parcel is ready');
    await page.getByRole('textbox', { name: 'name for 255712345678' }).fill('Grace');
    await page.getByText(/1 recipient has no value for some variables \(255754900321\)/).waitFor();
    await page.getByTestId('bulk-preview').getByText('Hello Grace, your parcel is ready').waitFor();

    await page.getByRole('button', { name: 'Send Bulk SMS' }).click();
    const done = page.getByText(/^Batch [0-9a-f-]+: 2 sent, 0 failed out of 2$/);
    await done.waitFor();
    const batchId = (/^Batch ([0-9a-f-]+):/.exec(await done.innerText()) ?? [])[1] ?? '';

    const [sent] = await suite.service.requests('POST', '/bulk');
    assert.deepEqual(sent?.body, {
      recipients: ['255712345678', '255754900321'],
      message: 'Hello {{name}}, your parcel is ready',
      sender_id: 'ACME',
      variables: { '255712345678': { name: 'Grace' }, '255754900321': {} },
    });

    await page.getByRole('tab', { name: 'Batches', exact: true }).click();
    await page.getByText('3 batches from the latest 200 messages').waitFor();
    const row = page.getByRole('row').filter({ hasText: batchId.slice(0, 8) });
    await row.waitFor();
    await row.click();
    await page.getByText('Hello Grace, your parcel is ready').waitFor();
    await page.getByText('Showing 2 of 2 messages').waitFor();
  });

  it('buys a package through the payments dialog and shows the raised balance', async () => {
    await suite.service.control('PUT', '/control/payments', { settle_after_ms: null });
    const page = await openSms();
    const units = page.getByTestId('sms-available-units');
    assert.equal(await units.innerText(), '4,940');

    await page.getByRole('button', { name: 'Top Up' }).click();
    const topUp = page.getByRole('dialog', { name: 'Top Up SMS Credits' });
    await topUp.getByText('⭐ Most Popular').waitFor();
    await topUp.getByRole('button', { name: 'Select Package Starter' }).click();

    const payment = page.getByRole('dialog', { name: 'Payment' });
    await payment.getByText('Starter SMS Package (500 units)').waitFor();
    await payment.getByRole('button', { name: /Mobile Money/ }).click();
    await payment.getByPlaceholder('7XXXXXXXX').fill('712 345 678');
    await payment.getByRole('button', { name: 'Pay TZS 15,000' }).click();
    await payment.getByText('Processing Payment...').waitFor();

    const [created] = await suite.service.requests('POST', '/api/v1/payments/create');
    const metadata = (created?.body as { metadata: Record<string, unknown> }).metadata;
    assert.deepEqual([metadata.module, metadata.package_id], ['sms', 'starter']);
    assert.match(String(metadata.org_id), /^[0-9a-f-]{36}$/, 'the organisation to credit');
    let reference = '';
    await eventually('the dialog asks after its payment', async () => {
      const reads = await suite.service.requests('GET', '/api/v1/payments/VLM-');
      reference = /\/payments\/(VLM-[0-9A-F]+)/.exec(reads[0]?.url ?? '')?.[1] ?? '';
      return reference !== '';
    });
    assert.equal(
      await units.innerText(),
      '4,940',
      'nothing is credited while the payment is pending',
    );
    await suite.service.control('POST', `/control/payments/${reference}/settle`, {
      status: 'completed',
    });
    await payment.getByText('Payment Successful!').waitFor({ timeout: 15_000 });
    await payment.getByRole('button', { name: 'Done' }).click();
    await payment.waitFor({ state: 'detached' });
    await eventually(
      'the balance shows the new units',
      async () => (await units.innerText()) === '5,440',
    );
  });
});
