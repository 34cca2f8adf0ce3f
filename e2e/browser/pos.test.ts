// The point of sale in Debian's Chromium against the stand-in service and its demo shop (Acme's
// Main Shop, Kariakoo Branch and Central Warehouse): a sale rung up from the keyboard alone takes
// its stock (cash, and mobile money through the payment dialog) and shows in the sales report, which exports as CSV; a transfer arrives short and
// leaves a discrepancy.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import {
  eventually,
  signIn,
  useStandInSuite,
  type ShellPage,
  type ShellWindow,
} from './support.js';

const suite = useStandInSuite({ demoData: true });

/** The host's file commands as the stand-in bridge answers them, and a print request counted. */
const hostAndPrinter = (page: Page) =>
  page.addInitScript(() => {
    Object.assign(window, {
      printed: 0,
      __velmoraTestBridgeAnswers: {
        save_text_to_downloads: (args: { filename: string }) =>
          `/Users/amina/Downloads/${args.filename}`,
        open_file: null,
      },
    });
    window.print = () => {
      (window as unknown as { printed: number }).printed += 1;
    };
  });

async function openPos(username: string): Promise<ShellPage> {
  const shell = await suite.openPage('/?testBridge=1', hostAndPrinter);
  await signIn(shell.page, username);
  await shell.page
    .getByRole('navigation', { name: 'Workspace' })
    .getByRole('button', { name: 'Point of Sale' })
    .click();
  await shell.page.getByRole('heading', { name: 'Point of Sale', exact: true }).waitFor();
  return shell;
}

const tab = (page: Page, name: string) => page.getByRole('tab', { name, exact: true });

async function addByKeyboard(page: Page, text: string, product: string): Promise<void> {
  await page.keyboard.press('F1');
  await page.keyboard.type(text);
  await page.getByRole('option', { name: new RegExp(product) }).waitFor();
  await page.keyboard.press('Enter');
  await page.getByTestId('cart-line').filter({ hasText: product }).waitFor();
}

describe('point of sale', () => {
  it('sells from the keyboard, takes the stock, reports the sale and exports the report', async () => {
    const { page, pageErrors } = await openPos('amina');
    const picker = page.getByRole('dialog', { name: 'Select Your Location' });
    await picker.getByRole('button', { name: /Main Shop/ }).click();
    await picker.waitFor({ state: 'detached' });
    await page.getByRole('status', { name: 'Till status' }).getByText('Main Shop').waitFor();

    // F8 empties the cart; F5 never reloads the page.
    await addByKeyboard(page, 'Washing', 'Washing Powder 500g');
    await page.keyboard.press('F8');
    await page.getByText('The cart is empty').waitFor();

    await addByKeyboard(page, 'Bar Soap', 'Bar Soap');
    await addByKeyboard(page, 'Cooking', 'Cooking Oil 1L');
    await page.keyboard.press('F2');
    const payment = page.getByRole('dialog', { name: 'Payment' });
    await payment.getByText('TZS 7,700').waitFor();
    // The cash box takes the focus a moment after the dialog opens.
    await eventually('the cash box has the focus', () =>
      page.evaluate(() => document.activeElement?.id === 'pos-cash-received'),
    );
    await page.keyboard.type('5000');
    await payment.getByText('Insufficient TZS 2,700').waitFor();
    for (let index = 0; index < 4; index += 1) await page.keyboard.press('Backspace');
    await page.keyboard.type('20000');
    await payment.getByRole('button', { name: 'Confirm — Change TZS 12,300' }).waitFor();
    await page.keyboard.press('Enter');

    const receipt = page.getByTestId('receipt');
    await receipt.getByText('Receipt #R-000005').waitFor();
    // Prices include 18 % VAT: 7,700 / 1.18 = 6,525.42, so 6,525 net and 1,175 VAT.
    assert.match(await receipt.innerText(), /Subtotal \(excl\. VAT\)\s*TZS 6,525/);
    assert.match(await receipt.innerText(), /VAT \(18%\)\s*TZS 1,175/);
    assert.match(await receipt.innerText(), /Prices are inclusive of 18% VAT/);
    await page.getByRole('button', { name: 'Print' }).click();
    assert.equal(await page.evaluate(() => (window as unknown as { printed: number }).printed), 1);
    await page.keyboard.press('Escape');
    await receipt.waitFor({ state: 'detached' });

    // F5 sells for cash at once, and the page stays where it is.
    await addByKeyboard(page, 'Bar Soap', 'Bar Soap');
    await page.keyboard.press('F5');
    await receipt.getByText('Receipt #R-000006').waitFor();
    await page.keyboard.press('Escape');
    await receipt.waitFor({ state: 'detached' });

    // A mobile-money sale: M-Pesa chosen in the payment dialog, recorded with its method.
    await addByKeyboard(page, 'Bar Soap', 'Bar Soap');
    await page.keyboard.press('F2');
    await payment.getByRole('radio', { name: 'M-Pesa' }).click();
    await payment.getByRole('button', { name: 'Confirm Payment' }).click();
    await receipt.getByText('Receipt #R-000007').waitFor();
    assert.match(await receipt.innerText(), /M-?pesa\s*TZS 1,200/i);
    await page.keyboard.press('Escape');
    await receipt.waitFor({ state: 'detached' });

    // The shop had 47 bars of soap (50 less 3 sold before); three more are gone.
    await tab(page, 'Inventory').click();
    await page.getByRole('searchbox', { name: 'Search stock' }).fill('Bar Soap');
    const soapAtShop = page
      .getByRole('table', { name: 'Stock levels' })
      .getByRole('row')
      .filter({ hasText: 'Main Shop' });
    await soapAtShop.getByRole('cell', { name: '44', exact: true }).waitFor();
    const sales = await suite.service.requests('POST', '/sales');
    assert.deepEqual(
      sales.map((call) => [call.status, (call.body as { payments: unknown }).payments]),
      [
        [201, [{ method: 'cash', amount: 7700 }]],
        [201, [{ method: 'cash', amount: 1200 }]],
        [201, [{ method: 'mpesa', amount: 1200 }]],
      ],
    );

    await tab(page, 'Reports').click();
    await page.getByRole('tab', { name: 'Reports', exact: true }).last().click();
    const report = page.getByRole('table', { name: 'Sales Report' });
    const row = report.getByRole('row').filter({ hasText: 'R-000005' });
    await row.getByText('TZS 7,700').first().waitFor();
    await page.getByRole('button', { name: 'Export CSV' }).click();
    const calls = (command: string) =>
      page.evaluate(
        (name) =>
          ((window as unknown as ShellWindow).__velmoraTestBridge?.calls ?? [])
            .filter((call) => call.command === name)
            .map((call) => call.args as Record<string, string>),
        command,
      );
    await eventually(
      'the report was saved and opened',
      async () => (await calls('open_file')).length === 1,
    );
    const [save] = await calls('save_text_to_downloads');
    assert.equal(save?.filename, 'sales_report.csv');
    assert.match(save?.content ?? '', /^\uFEFF"Date","Receipt #","Cashier"/);
    assert.match(
      save?.content ?? '',
      /"R-000005","Amina Mushi","2","7700","0","7700","Cash","Main Shop"/,
    );
    assert.deepEqual(await calls('open_file'), [
      { path: '/Users/amina/Downloads/sales_report.csv' },
    ]);
    assert.deepEqual(pageErrors, []);
  });

  it('accepts a transfer that arrived short and logs the difference', async () => {
    const { page, pageErrors } = await openPos('amina');
    await page
      .getByRole('dialog', { name: 'Select Your Location' })
      .getByRole('button', { name: /Keep|Main Shop/ })
      .first()
      .click();
    await tab(page, 'Inventory').click();
    await page.getByRole('tab', { name: 'Transfers', exact: true }).click();
    await page.getByRole('button', { name: 'New Transfer' }).click();
    const form = page.getByRole('dialog', { name: 'New Transfer' });
    await form.getByRole('combobox', { name: 'From Location' }).click();
    await form.getByRole('option', { name: 'Central Warehouse' }).click();
    await form.getByRole('combobox', { name: 'To Location' }).click();
    await form.getByRole('option', { name: 'Central Warehouse' }).click();
    await form.getByRole('combobox', { name: 'Product for item 1' }).click();
    await form.getByRole('option', { name: /Bar Soap/ }).click();
    await form.getByRole('textbox', { name: 'Quantity for item 1' }).fill('10');
    await form.getByRole('button', { name: 'Create Transfer' }).click();
    await form.getByText('Source and destination must be different').waitFor();
    await form.getByRole('combobox', { name: 'To Location' }).click();
    await form.getByRole('option', { name: 'Kariakoo Branch' }).click();
    await form.getByRole('button', { name: 'Create Transfer' }).click();
    await form.waitFor({ state: 'detached' });

    const row = page
      .getByRole('table', { name: 'Transfers' })
      .getByRole('row')
      .filter({ hasText: 'Kariakoo Branch' });
    await row.getByRole('button', { name: 'Accept' }).click();
    const accept = page.getByRole('dialog', { name: 'Accept Transfer' });
    await accept.getByRole('textbox', { name: 'Received of Bar Soap' }).fill('8');
    await accept
      .getByText('1 item have quantity differences. Missing units will be logged as shrinkage.')
      .waitFor();
    await accept.getByText('-2', { exact: true }).waitFor();
    await accept.getByRole('textbox', { name: 'Reason for Bar Soap' }).fill('Two crushed');
    await accept.getByRole('button', { name: 'Accept Transfer' }).click();
    await accept.getByText('Transfer accepted successfully.').waitFor();
    await accept.waitFor({ state: 'detached' });

    const [accepted] = await suite.service.requests('POST', '/accept');
    const sent = (accepted?.body as { items: { quantity_received: number; reason?: string }[] })
      .items;
    assert.deepEqual(
      sent.map((item) => [item.quantity_received, item.reason]),
      [[8, 'Two crushed']],
    );
    await page.getByRole('tab', { name: 'Discrepancies', exact: true }).click();
    const discrepancy = page
      .getByRole('table', { name: 'Discrepancies' })
      .getByRole('row')
      .filter({ hasText: 'Bar Soap' });
    await discrepancy.getByText('Two crushed').waitFor();
    assert.match(await discrepancy.innerText(), /10\s+8\s+-2/);
    assert.deepEqual(pageErrors, []);
  });
});
