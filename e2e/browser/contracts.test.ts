// Contracts in Debian's Chromium against the stand-in service and Acme's demo data: service
// agreements need the legal reviewer (baraka) and then the finance approver (neema) to approve a
// move from REVIEW. A contract goes from DRAFT to ACTIVE through both approvals and a drawn and a
// typed signature, a reminder fires, and each status change reaches a local webhook receiver
// signed with the hook's secret.
import assert from 'node:assert/strict';
import { createHmac } from 'node:crypto';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { after, before, describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { eventually, signIn, useStandInSuite, openApp } from './support.js';

const suite = useStandInSuite({ demoData: true });
const TITLE = 'Cold-chain transport services';

interface Delivery {
  signature: string | undefined;
  body: string;
}
const deliveries: Delivery[] = [];
const receiver = createServer((request, response) => {
  let body = '';
  request.on('data', (chunk: Buffer) => {
    body += chunk.toString();
  });
  request.on('end', () => {
    const header = request.headers['x-velmora-signature'];
    deliveries.push({ signature: typeof header === 'string' ? header : undefined, body });
    response.end('ok');
  });
});
let hookAddress = '';
before(async () => {
  await new Promise<void>((resolve) => receiver.listen(0, '127.0.0.1', resolve));
  hookAddress = `http://127.0.0.1:${String((receiver.address() as AddressInfo).port)}/hook`;
});
after(() => {
  receiver.close();
});

async function openContracts(user: string): Promise<Page> {
  const { page } = await suite.openPage('/?testBridge=1');
  await signIn(page, user);
  await openApp(page, 'Contracts');
  await page.getByRole('heading', { name: 'Contracts', exact: true }).waitFor();
  return page;
}

async function openContract(page: Page): Promise<void> {
  await page.getByRole('tab', { name: 'Contracts', exact: true }).click();
  await page.getByRole('row').filter({ hasText: TITLE }).click();
  await page.getByRole('heading', { name: TITLE }).waitFor();
}

const workflow = (page: Page) => page.getByRole('region', { name: 'Status & Workflow' });
const decision = (page: Page) => workflow(page).getByRole('group', { name: 'Your decision' });

async function statusIs(page: Page, status: string): Promise<void> {
  await workflow(page).getByText(status, { exact: true }).first().waitFor();
}

describe('Contracts', () => {
  it('takes a contract through two approvals and two signatures to ACTIVE, firing a reminder and signed webhooks', async () => {
    const amina = await openContracts('amina');

    // A webhook for status changes, with a signing secret.
    await amina.getByRole('tab', { name: 'Settings', exact: true }).click();
    await amina.getByRole('tab', { name: 'Webhooks', exact: true }).click();
    await amina.getByRole('button', { name: 'Add Webhook' }).click();
    const hookForm = amina.getByRole('dialog', { name: 'Add Webhook' });
    await hookForm.getByRole('textbox', { name: 'URL *' }).fill('ftp://example.com/hook');
    await hookForm.getByRole('checkbox', { name: 'contract.status_changed' }).check();
    await hookForm.getByRole('button', { name: 'Save' }).click();
    await hookForm.getByText('The URL must start with http:// or https://.').waitFor();
    await hookForm.getByRole('textbox', { name: 'URL *' }).fill(hookAddress);
    await hookForm.getByLabel('Secret (optional)').fill('hook-secret');
    await hookForm.getByRole('button', { name: 'Save' }).click();
    await amina.getByText(hookAddress).waitFor();

    // DRAFT → REVIEW, then the approval request.
    await openContract(amina);
    await workflow(amina).getByRole('button', { name: 'Submit for Review' }).click();
    await statusIs(amina, 'REVIEW');
    await workflow(amina).getByRole('button', { name: 'Approve', exact: true }).click();
    await workflow(amina).getByText('Awaiting approval from: Legal Reviewer').waitFor();

    const baraka = await openContracts('baraka');
    await baraka.getByRole('checkbox', { name: 'Pending My Approval' }).check();
    await baraka.getByRole('row').filter({ hasText: TITLE }).getByText('Needs Approval').waitFor();
    await openContract(baraka);
    await workflow(baraka).getByText('You can act on this approval as Legal Reviewer').waitFor();
    await decision(baraka).getByRole('button', { name: 'Recommend for Approval' }).click();
    await workflow(baraka).getByText('Awaiting approval from: Finance Approver').waitFor();

    const neema = await openContracts('neema');
    await openContract(neema);
    await workflow(neema).getByText('You can act on this approval as Finance Approver').waitFor();
    await decision(neema).getByRole('button', { name: 'Approve', exact: true }).click();
    await statusIs(neema, 'APPROVED');

    // Signatures in order: amina draws, baraka types.
    await amina.reload();
    await openContract(amina);
    await statusIs(amina, 'APPROVED');
    const signatures = amina.getByRole('region', { name: 'Signatures' });
    await signatures.getByRole('button', { name: 'Request Signatures' }).click();
    const request = amina.getByRole('dialog', { name: 'Request Signatures' });
    await request.getByRole('group', { name: 'Signing Mode' }).getByRole('combobox').click();
    await amina.getByRole('option', { name: 'In order' }).click();
    await request.getByRole('textbox', { name: 'Name' }).first().fill('Amina');
    await request.getByRole('group', { name: 'Member' }).first().getByRole('combobox').click();
    await amina.getByRole('option', { name: /Amina/ }).click();
    await request.getByRole('button', { name: 'Add Signer' }).click();
    await request.getByText('Signer 2 (Order: 2)').waitFor();
    await request.getByRole('textbox', { name: 'Name' }).nth(1).fill('Baraka');
    await request.getByRole('group', { name: 'Member' }).nth(1).getByRole('combobox').click();
    await amina.getByRole('option', { name: /Baraka/ }).click();
    await request.getByRole('button', { name: 'Send Request' }).click();

    await signatures.getByRole('button', { name: 'Sign Now' }).click();
    const signAmina = amina.getByRole('dialog', { name: 'Sign Document' });
    await signAmina.getByRole('button', { name: 'Sign Document' }).click();
    await signAmina.getByText('Draw your signature before signing.').waitFor();
    const pad = signAmina.getByLabel('Signature pad');
    const box = await pad.boundingBox();
    assert.ok(box);
    await amina.mouse.move(box.x + 20, box.y + 40);
    await amina.mouse.down();
    for (const [dx, dy] of [
      [60, 70],
      [120, 30],
      [180, 80],
      [240, 40],
    ] as const) {
      await amina.mouse.move(box.x + dx, box.y + dy, { steps: 4 });
    }
    await amina.mouse.up();
    await signAmina.getByRole('button', { name: 'Sign Document' }).click();
    await signatures.getByText(/Amina.*Signed/).waitFor();

    await baraka.reload();
    await openContract(baraka);
    const barakaSignatures = baraka.getByRole('region', { name: 'Signatures' });
    await barakaSignatures.getByRole('button', { name: 'Sign Now' }).click();
    const signBaraka = baraka.getByRole('dialog', { name: 'Sign Document' });
    await signBaraka.getByRole('tab', { name: 'Type' }).click();
    await signBaraka.getByRole('textbox', { name: 'Full name' }).fill('');
    assert.equal(
      await signBaraka.getByRole('button', { name: 'Sign Document' }).isDisabled(),
      true,
    );
    await signBaraka.getByRole('textbox', { name: 'Full name' }).fill('Baraka Mwita');
    await signBaraka.getByRole('button', { name: 'Sign Document' }).click();
    await statusIs(baraka, 'SIGNED');

    await amina.reload();
    await openContract(amina);
    await workflow(amina).getByRole('button', { name: 'Activate Contract' }).click();
    await statusIs(amina, 'ACTIVE');

    // A reminder due today fires at once: it is marked sent.
    const reminders = amina.getByRole('region', { name: 'Reminders' });
    await reminders.getByRole('button', { name: 'Add Reminder' }).click();
    const reminder = amina.getByRole('dialog', { name: 'Add Reminder' });
    await reminder.getByRole('group', { name: 'Date *' }).getByRole('button').click();
    await amina.getByRole('button', { name: 'Today' }).click();
    await reminder.getByRole('textbox', { name: 'Title *' }).fill('Send the welcome pack');
    await reminder.getByRole('button', { name: 'Add Reminder' }).click();
    await eventually('the reminder is marked sent', async () => {
      await amina.reload();
      await openContract(amina);
      return (await reminders.getByText(/Manual · Sent/).count()) > 0;
    });

    // Every status change reached the receiver, signed with the secret.
    await eventually('four status changes arrived', () => deliveries.length >= 4);
    const moves = deliveries.map((delivery) => {
      const expected = `sha256=${createHmac('sha256', 'hook-secret').update(delivery.body).digest('hex')}`;
      assert.equal(delivery.signature, expected);
      const parsed = JSON.parse(delivery.body) as { event: string; data: { to: string } };
      assert.equal(parsed.event, 'contract.status_changed');
      return parsed.data.to;
    });
    assert.deepEqual(moves, ['REVIEW', 'APPROVED', 'SIGNED', 'ACTIVE']);
  });
});
