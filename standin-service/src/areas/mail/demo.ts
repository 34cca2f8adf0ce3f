import type { ServiceContext } from '../../core/context.ts';
import { storeMessage, type NewMessage } from './delivery.ts';
import { accounts, threads, type AccountRecord, type Address, type Place } from './records.ts';
import { hostileMail } from './hostile.ts';

// The demo mailboxes: Acme's shared support inbox and amina's own Gmail, with everyday business
// mail across folders and statuses, and a set of hostile messages that a safe mail view must
// show without running anything.

const HOUR = 60 * 60 * 1000;

const people = {
  juma: { email: 'juma.hassan@bandari.example', name: 'Juma Hassan' },
  grace: { email: 'grace.mollel@kilimo.example', name: 'Grace Mollel' },
  peter: { email: 'peter.otieno@safirihub.example', name: 'Peter Otieno' },
  fatma: { email: 'fatma.said@dukamart.example', name: 'Fatma Said' },
  david: { email: 'david.kimaro@tanzcargo.example', name: 'David Kimaro' },
  lucy: { email: 'lucy.njeri@ledgerly.example', name: 'Lucy Njeri' },
  baraka: { email: 'baraka@acme.example', name: 'Baraka Mwita' },
  neema: { email: 'neema@acme.example', name: 'Neema Kweka' },
} satisfies Record<string, Address>;

interface DemoThread {
  subject: string;
  from: Address;
  cc?: Address[];
  text: string;
  place?: Place;
  unread?: boolean;
  starred?: boolean;
  important?: boolean;
  labels?: string[];
  status?: 'open' | 'pending' | 'resolved' | 'closed';
  reply?: string;
  attachment?: { file_name: string; mime_type: string; text: string };
  outgoing?: boolean;
}

const SHARED: DemoThread[] = [
  {
    subject: 'Container MSKU 448120 cleared at Dar port',
    from: people.juma,
    text: 'Good morning,\n\nThe container cleared customs at 07:40. Trucks can collect from gate 3 after 10:00.\n\nJuma',
    unread: true,
    important: true,
    labels: ['Logistics'],
  },
  {
    subject: 'Invoice INV-2291 for October deliveries',
    from: people.grace,
    text: 'Dear Acme team,\n\nPlease find attached our invoice for October. Payment terms are 30 days.\n\nKind regards,\nGrace',
    attachment: {
      file_name: 'INV-2291.pdf',
      mime_type: 'application/pdf',
      text: '%PDF-1.4\n% demo invoice\n',
    },
    labels: ['Finance'],
    status: 'pending',
  },
  {
    subject: 'Quotation: 12 reefer trucks for Q1',
    from: people.peter,
    cc: [people.lucy],
    text: 'Hello,\n\nAttached is our quotation for 12 refrigerated trucks, January to March. Prices hold until the 30th.\n\nPeter',
    attachment: {
      file_name: 'Quotation Q1 reefers.xlsx',
      mime_type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
      text: 'demo spreadsheet',
    },
    starred: true,
    labels: ['Sales'],
    reply: 'Thanks Peter, we will confirm by Friday.',
  },
  {
    subject: 'Damaged pallets on delivery DN-7781',
    from: people.fatma,
    text: 'Hi,\n\nFour pallets arrived with broken shrink wrap. Photos attached. Can you arrange a replacement?\n\nFatma',
    unread: true,
    status: 'open',
    labels: ['Claims'],
    attachment: { file_name: 'pallets.jpg', mime_type: 'image/jpeg', text: 'not really a jpeg' },
  },
  {
    subject: 'Route change: Morogoro road works',
    from: people.david,
    text: 'Team,\n\nFrom Monday the Morogoro road is closed between km 40 and 52. Please plan via Chalinze.\n\nDavid',
    status: 'resolved',
  },
  {
    subject: 'Audit documents needed by Thursday',
    from: people.lucy,
    cc: [people.grace, people.peter],
    text: 'Dear all,\n\nFor the annual audit we need the fleet register, fuel logs and the insurance certificates by Thursday.\n\nLucy',
    important: true,
    unread: true,
    labels: ['Finance', 'Audit'],
  },
  {
    subject: 'Weekly stock count results',
    from: people.neema,
    text: 'Hi team, counts are in: 3 SKUs short at the Kariakoo depot. Details in the sheet.',
    attachment: {
      file_name: 'stock-count.csv',
      mime_type: 'text/csv',
      text: 'sku,expected,counted\nA-100,40,38\nB-220,12,11\nC-310,8,7\n',
    },
    status: 'closed',
  },
  {
    subject: 'Driver training schedule',
    from: people.baraka,
    text: 'Training for new drivers is on Saturday 09:00 in the yard.',
    place: 'snoozed',
  },
  {
    subject: 'Fuel card limits for December',
    from: people.grace,
    text: 'Please confirm the December fuel card limits per vehicle.',
    unread: true,
  },
  {
    subject: 'New customer onboarding: Mlimani Foods',
    from: people.peter,
    text: 'Mlimani Foods signed today. Their first order ships next week.',
    starred: true,
    status: 'open',
  },
  {
    subject: 'Re: Warehouse lease renewal',
    from: people.lucy,
    text: 'The landlord accepts a 3-year renewal at the current rate.',
    place: 'archived',
  },
  {
    subject: 'Customs broker contact change',
    from: people.juma,
    text: 'From January our broker contact is Rehema (rehema@bandari.example).',
    place: 'archived',
    status: 'closed',
  },
  {
    subject: 'Pickup confirmation for order 5521',
    from: people.fatma,
    text: 'Pickup confirmed for tomorrow 14:00.',
    status: 'pending',
  },
  {
    subject: 'Insurance renewal reminder',
    from: people.david,
    text: 'The fleet insurance renews on the 15th; the broker needs the updated vehicle list.',
    important: true,
  },
  {
    subject: 'Delivery note template update',
    from: people.neema,
    text: 'I updated the delivery note template with the new VAT number.',
    outgoing: true,
    place: 'sent',
  },
  {
    subject: 'Draft: price list 2027',
    from: people.baraka,
    text: 'Draft of the 2027 price list for review.',
    outgoing: true,
    place: 'drafts',
  },
  {
    subject: 'Cold chain temperature alert',
    from: people.peter,
    text: 'Truck T-14 logged 9°C for 20 minutes between Chalinze and Morogoro.',
    unread: true,
    labels: ['Logistics'],
    status: 'open',
  },
  {
    subject: 'Payment received — thank you',
    from: people.grace,
    text: 'We received your payment of TZS 14,250,000. Thank you.',
    status: 'resolved',
    labels: ['Finance'],
  },
  {
    subject: 'Meeting notes: quarterly review',
    from: people.lucy,
    cc: [people.baraka, people.neema],
    text: 'Notes from the quarterly review are below. Action items are marked in bold.',
    reply: 'Thanks Lucy, I added the depot numbers.',
  },
  {
    subject: 'Tyre supplier quotation',
    from: people.david,
    text: 'Quotation for 48 tyres attached; delivery in 2 weeks.',
    attachment: {
      file_name: 'tyres quotation.pdf',
      mime_type: 'application/pdf',
      text: '%PDF-1.4\n% tyres\n',
    },
  },
];

const PERSONAL: DemoThread[] = [
  {
    subject: 'Board pack for next week',
    from: people.lucy,
    text: 'Amina, the board pack draft is ready for your comments.',
    unread: true,
    starred: true,
  },
  {
    subject: 'Lunch on Friday?',
    from: people.grace,
    text: 'Are you free for lunch on Friday at 13:00?',
    reply: 'Yes, see you there!',
  },
  {
    subject: 'Conference invitation: East Africa Logistics Summit',
    from: people.peter,
    text: 'We would be glad to have you speak on the fleet panel in March.',
    important: true,
  },
  {
    subject: 'Your flight booking DAR–NBO',
    from: { email: 'bookings@safiri-air.example', name: 'Safiri Air' },
    text: 'Your booking reference is K7Q2XP. Departure 08:15.',
    attachment: {
      file_name: 'e-ticket.pdf',
      mime_type: 'application/pdf',
      text: '%PDF-1.4\n% ticket\n',
    },
  },
  {
    subject: 'Performance reviews timeline',
    from: people.neema,
    text: 'HR proposes reviews in the second half of January.',
    place: 'archived',
  },
  {
    subject: 'Re: Hiring a fleet coordinator',
    from: people.david,
    text: 'I shortlisted three candidates; CVs attached.',
    unread: true,
  },
  {
    subject: 'Personal: gym membership renewal',
    from: { email: 'hello@fitlife.example', name: 'FitLife' },
    text: 'Your membership renews next month.',
    place: 'snoozed',
  },
  {
    subject: 'Notes for the investor call',
    from: people.baraka,
    text: 'Talking points for the investor call are below.',
    outgoing: true,
    place: 'sent',
  },
];

function toMessage(account: AccountRecord, entry: DemoThread, at: string): NewMessage {
  const own = { email: account.email_address, name: account.display_name ?? '' };
  return {
    account,
    direction: entry.outgoing ? 'outgoing' : 'incoming',
    from: entry.outgoing ? own : entry.from,
    to: entry.outgoing ? [entry.from] : [own],
    cc: entry.cc ?? [],
    subject: entry.subject,
    body_text: entry.text,
    body_html: '',
    at,
    place: entry.place ?? (entry.outgoing ? 'sent' : 'inbox'),
    thread: {
      is_unread: entry.unread ?? false,
      is_starred: entry.starred ?? false,
      is_important: entry.important ?? false,
      labels: entry.labels ?? [],
      ...(entry.status ? { status: entry.status } : {}),
    },
    attachments: entry.attachment
      ? [
          {
            file_name: entry.attachment.file_name,
            mime_type: entry.attachment.mime_type,
            bytes: Buffer.from(entry.attachment.text),
          },
        ]
      : [],
  };
}

function seedThreads(
  ctx: ServiceContext,
  account: AccountRecord,
  list: DemoThread[],
  start: number,
) {
  list.forEach((entry, index) => {
    const at = new Date(start - index * 7 * HOUR).toISOString();
    const first = storeMessage(ctx, toMessage(account, entry, at));
    if (entry.reply) {
      storeMessage(ctx, {
        account,
        direction: 'outgoing',
        from: { email: account.email_address, name: account.display_name ?? '' },
        to: [entry.from],
        subject: `Re: ${entry.subject}`,
        body_text: entry.reply,
        body_html: '',
        thread_id: first.thread.id,
        in_reply_to: first.message.message_id_header,
        at: new Date(Date.parse(at) + HOUR / 2).toISOString(),
      });
      // The reply does not change how the thread was seeded.
      threads(ctx).update(first.thread.id, { is_unread: entry.unread ?? false });
    }
  });
}

function connect(
  ctx: ServiceContext,
  orgId: string,
  ownerId: string,
  input: Pick<
    AccountRecord,
    'email_address' | 'display_name' | 'provider' | 'auth_method' | 'is_shared'
  >,
): AccountRecord {
  const gmail = input.provider === 'gmail';
  return accounts(ctx).insert({
    id: ctx.store.newId(),
    org_id: orgId,
    owner_id: ownerId,
    ...input,
    imap_host: gmail ? 'imap.gmail.com' : 'mail.acme.example',
    imap_port: 993,
    smtp_host: gmail ? 'smtp.gmail.com' : 'mail.acme.example',
    smtp_port: 587,
    is_active: true,
    last_sync_at: ctx.clock.iso(-5 * 60 * 1000),
    sync_error: '',
    credentials_received_at: ctx.clock.iso(),
    created_at: ctx.clock.iso(-30 * 24 * HOUR),
  });
}

/** Acme's shared support inbox and amina's personal Gmail with their mail. */
export function seedDemoMail(
  ctx: ServiceContext,
  orgId: string,
  users: { amina: string; baraka: string },
): { shared: AccountRecord; personal: AccountRecord } {
  return ctx.store.transaction(() => {
    const shared = connect(ctx, orgId, users.amina, {
      email_address: 'support@acme.example',
      display_name: 'Acme Support',
      provider: 'imap_smtp',
      auth_method: 'app_password',
      is_shared: true,
    });
    const personal = connect(ctx, orgId, users.amina, {
      email_address: 'amina.mushi@gmail.example',
      display_name: 'Amina (personal)',
      provider: 'gmail',
      auth_method: 'oauth2',
      is_shared: false,
    });
    const now = ctx.clock.now();
    seedThreads(ctx, shared, SHARED, now - HOUR);
    seedThreads(ctx, personal, PERSONAL, now - 2 * HOUR);
    // The hostile set sits a week back, below the everyday mail a demo opens on.
    hostileMail(shared).forEach((message, index) => {
      storeMessage(ctx, {
        ...message,
        at: new Date(now - 7 * 24 * HOUR - (index + 1) * 11 * 60 * 1000).toISOString(),
      });
    });
    return { shared, personal };
  });
}
