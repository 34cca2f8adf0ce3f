// The payments dialog and the analytics screen, in Debian's Chromium against the stand-in
// Velmora service and its demo data.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signIn, useStandInSuite, type ShellPage } from './support.js';

interface PaymentsWindow {
  __velmoraPayments: {
    open(purchase: { amount: number; description: string; metadata: object }): Promise<unknown>;
  };
  __paymentOutcome?: Promise<unknown>;
}

const suite = useStandInSuite({ demoData: true });

async function openSignedIn(path = '/'): Promise<ShellPage> {
  const shell = await suite.openPage(path);
  await signIn(shell.page, 'amina');
  await shell.page.getByRole('navigation', { name: 'Workspace' }).waitFor();
  return shell;
}

describe('payments', () => {
  it('takes a mobile-money payment that the service completes on its own timer', async () => {
    await suite.service.control('PUT', '/control/payments', {
      settle_after_ms: 4000,
      outcome: 'completed',
    });
    const { page } = await openSignedIn('/?testBridge=1');
    await page.evaluate(() => {
      const shellWindow = window as unknown as PaymentsWindow;
      shellWindow.__paymentOutcome = shellWindow.__velmoraPayments.open({
        amount: 15000,
        description: 'SMS package: Starter',
        metadata: { module: 'sms', package_id: 'starter' },
      });
    });
    const dialog = page.getByRole('dialog', { name: 'Payment' });
    await dialog.getByText('TZS 15,000').waitFor();
    await dialog.getByRole('button', { name: /Mobile Money/ }).click();
    // Pasted in the national form: the leading 0 is not one of the nine digits.
    await dialog.getByPlaceholder('7XXXXXXXX').fill('0712 345 678');
    await dialog.getByRole('button', { name: 'Pay TZS 15,000' }).click();
    await dialog.getByText('Processing Payment...').waitFor();
    await dialog.getByText('Payment Successful!').waitFor({ timeout: 15_000 });
    const reference = await dialog.getByText(/^Ref: /).innerText();
    await dialog.getByRole('button', { name: 'Done' }).click();

    const outcome = (await page.evaluate(
      () => (window as unknown as PaymentsWindow).__paymentOutcome,
    )) as { outcome: string; record: { status: string; reference: string } };
    assert.equal(outcome.outcome, 'success');
    assert.equal(outcome.record.status, 'completed');
    assert.equal(reference, `Ref: ${outcome.record.reference}`);

    const [created] = await suite.service.requests('POST', '/api/v1/payments/create');
    assert.deepEqual(created?.body, {
      amount: 15000,
      payment_type: 'mobile',
      provider: 'mobile',
      phone_number: '255712345678',
      description: 'SMS package: Starter',
      metadata: { module: 'sms', package_id: 'starter' },
    });
    const reads = await suite.service.requests(
      'GET',
      `/api/v1/payments/${outcome.record.reference}`,
    );
    assert.ok(reads.length >= 1, 'the dialog read the payment while it was pending');
  });
});

describe('analytics', () => {
  it("shows the active organisation's usage and asks again for another range", async () => {
    const { page } = await openSignedIn();
    await page
      .getByRole('navigation', { name: 'Workspace' })
      .getByRole('button', { name: 'Analytics' })
      .click();
    await page.getByRole('heading', { name: 'Analytics' }).waitFor();
    await page.getByText('Message Trend').waitFor();

    const [first] = await suite.service.requests('GET', '/api/v1/analytics/orgs/');
    assert.ok(first, 'the screen asked for the dashboard');
    const query = new URL(first.url, 'http://stand-in').searchParams;
    const days = (Date.parse(query.get('to') ?? '') - Date.parse(query.get('from') ?? '')) / 864e5;
    assert.equal(days, 30);
    const tile = (label: string) =>
      page.getByText(label, { exact: true }).locator('..').locator('p').first().innerText();
    assert.match(await tile('Messages Sent'), /^[1-9]\d*$/);
    assert.match(await tile('Total Members'), /^[1-9]\d*$/);
    assert.match(await tile('Storage Used'), /MB$/);

    await page.getByRole('button', { name: '7 Days' }).click();
    await page.getByText('Last 7 days').waitFor();
    const bars = await page.getByTestId('trend-bar').count();
    assert.ok(bars >= 7 && bars <= 8, `one bar per day of the week, got ${bars}`);
    const dashboards = await suite.service.requests('GET', '/api/v1/analytics/orgs/');
    assert.equal(dashboards.length, 2);
  });
});
