// The VFD receipt scanner in Debian's Chromium against the stand-in service and its demo data
// (Acme Logistics): a new VAT return, a receipt scanned by pasting its code and refused the
// second time, another read from a photo by the local decoder, its figures, its 80 mm printout, and a receipt marked synced.
import assert from 'node:assert/strict';
import path from 'node:path';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, openApp } from './support.js';

const suite = useStandInSuite({ demoData: true });

const CODE = '10TZ101987_4471';
/** A photo of the QR code of another receipt, 10TZ100551_98213. */
const PHOTO = path.join(import.meta.dirname, 'fixtures', 'receipt-qr.png');

const row = (page: Page, text: string) => page.getByRole('row').filter({ hasText: text });

/** Counts print requests of the receipt windows the page opens, instead of printing. */
async function countPrints(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const counted = window as unknown as { __printCalls: number };
    counted.__printCalls = 0;
    const open = window.open.bind(window);
    window.open = (...args: Parameters<typeof window.open>) => {
      const opened = open(...args);
      if (opened !== null) {
        opened.print = () => {
          counted.__printCalls += 1;
        };
      }
      return opened;
    };
  });
}

const printCalls = (page: Page) =>
  page.evaluate(() => (window as unknown as { __printCalls: number }).__printCalls);

describe('VFD scanner', () => {
  it('collects a pasted receipt into a new return, refuses it twice, prints it, and marks one synced', async () => {
    const { page, context } = await suite.openPage('/', countPrints);
    await signIn(page, 'amina');
    await openApp(page, 'VFD Scanner');
    await page.getByRole('heading', { name: 'VFD Scanner', exact: true }).waitFor();
    await page.getByText('499,100.00 TZS').first().waitFor();

    // A return for January.
    await page.getByRole('button', { name: 'New Return' }).click();
    await page.getByRole('button', { name: 'New VAT Return' }).click();
    const form = page.getByRole('dialog', { name: 'New VAT Return' });
    await form.getByRole('button', { name: 'Create' }).click();
    await form.getByText('All fields are required').waitFor();
    await form.getByRole('button', { name: 'Jan', exact: true }).click();
    assert.match(await form.getByLabel('Name').inputValue(), /^January \d{4} VAT Return$/);
    const name = 'Acme January purchases';
    await form.getByLabel('Name').fill(name);
    await form.getByRole('button', { name: 'Create' }).click();
    await form.waitFor({ state: 'detached' });
    await row(page, name).click();
    await page.getByText('No receipts yet').waitFor();

    // Scanned by pasting its code, previewed, saved.
    await page.getByRole('button', { name: 'Scan Receipt' }).click();
    const scanning = page.getByRole('dialog', { name: 'Scanning Session' });
    await scanning.getByLabel('Receipt verification code').fill(CODE);
    await scanning.getByLabel('Receipt verification code').press('Enter');
    await scanning.getByText('Receipt found').waitFor();
    await scanning.getByText('Kariakoo Office Supplies Ltd').waitFor();
    await scanning.getByText('284,000.00 TZS').waitFor();
    await scanning.getByRole('button', { name: 'Save Receipt' }).click();
    await scanning.getByText('Receipt saved!').waitFor();
    await scanning.getByText('1 receipt saved').waitFor();

    // The same receipt again, through its verification address: refused, nothing stored.
    await scanning.getByRole('button', { name: 'Scan Another Receipt' }).click();
    await scanning.getByLabel('Receipt verification code').fill(`https://verify.tra.go.tz/${CODE}`);
    await scanning.getByRole('button', { name: 'Look Up Receipt' }).click();
    await scanning.getByText('Receipt #4471 already exists in this VAT return session').waitFor();
    const stores = await suite.service.requests('POST', '/receipts');
    assert.equal(stores.filter((call) => !/\/scan$/.test(call.url)).length, 1);

    // A photo of another receipt's code: the service finds no code in it, the local decoder does.
    await scanning.getByRole('button', { name: 'Try Again' }).click();
    await scanning.getByLabel('Receipt photo').setInputFiles(PHOTO);
    await scanning.getByText('Receipt found').waitFor();
    await scanning.getByText('Mwanza Lakeside Fuel Station').waitFor();
    await scanning.getByRole('button', { name: 'Save Receipt' }).click();
    await scanning.getByText('2 receipts saved').waitFor();
    const decodes = await suite.service.requests('POST', '/decode-qr');
    assert.deepEqual(
      decodes.map((call) => call.status),
      [422],
      'the service was asked first and found no code',
    );
    await scanning.getByRole('button', { name: 'Close' }).click();

    // The receipt and its figures.
    await row(page, '4471').filter({ hasText: '284,000.00 TZS' }).click();
    await page.getByRole('heading', { name: 'Receipt 4471' }).waitFor();
    await page.getByText('240,677.97 TZS').waitFor();
    await page.getByText('43,322.03 TZS').waitFor();
    await row(page, 'A4 Paper Ream 80gsm').filter({ hasText: '75,000.00' }).waitFor();

    // The printout: unit prices, the QR code, and a window of its own that prints once loaded.
    await page.getByRole('button', { name: 'Print VFD Receipt' }).click();
    const paper = page.getByTestId('vfd-receipt');
    await paper.getByText('*** MWANZO WA RISITI HALALI ***').waitFor();
    await paper
      .getByTestId('vfd-receipt-item')
      .filter({ hasText: 'Stapler' })
      .getByText('12,000.00')
      .waitFor();
    await paper.getByRole('img', { name: 'Verification QR code' }).waitFor();
    const [printout] = await Promise.all([
      context.waitForEvent('page'),
      page.getByRole('button', { name: 'Print', exact: true }).click(),
    ]);
    await printout.getByText('NAMBA YA UTHIBITISHO').waitFor();
    await printout.getByText(`https://verify.tra.go.tz/${CODE}`).waitFor();
    assert.match(await printout.content(), /@page \{ size: 80mm auto; margin: 0; \}/);
    await eventually('the receipt window printed', async () => (await printCalls(page)) === 1);
    await page
      .getByRole('dialog', { name: 'VFD Receipt' })
      .getByRole('button', { name: 'Close' })
      .click();

    // A receipt of the demo draft that is not synced yet.
    await page.getByRole('button', { name: '← Receipts' }).click();
    await page.getByRole('button', { name: '← VAT Returns' }).click();
    await row(page, 'DRAFT').filter({ hasNotText: name }).click();
    await row(page, '1207').filter({ hasText: 'No' }).click();
    await page.getByRole('button', { name: 'Mark Synced' }).click();
    await page.getByRole('button', { name: 'Mark Synced' }).waitFor({ state: 'detached' });
    const synced = await suite.service.requests('PUT', '/sync');
    assert.deepEqual(
      synced.map((call) => call.status),
      [200],
    );
  });
});
