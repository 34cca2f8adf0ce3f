import { z } from 'zod';
import { findUserByUsername } from './areas/accounts.ts';
import { directKey, insertConversation, type NewMember } from './areas/chat/membership.ts';
import { appendMessages, type NewMessage } from './areas/chat/messaging.ts';
import {
  conversations,
  participantId,
  participants,
  pins,
  reactions,
  type ConversationRecord,
  type MessageRecord,
} from './areas/chat/records.ts';
import { descriptor, storeMedia } from './areas/media/index.ts';
import { gradientPng, textPdf, type Rgb } from './areas/media/samples.ts';
import type { ServiceContext } from './core/context.ts';
import { badRequest, notFound } from './core/errors.ts';
import * as field from './core/fields.ts';

// Conversations for fixtures and the demo: members by username, messages stored in one go (with
// real pictures and documents behind attachment messages), told to no one.

const SECOND = 1000;
const MINUTE = 60 * SECOND;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

export const ConversationFixture = z.object({
  key: field.text(100),
  type: field.oneOf(['direct', 'group']),
  name: field.optionalText(200),
  /** Usernames; the first one made the conversation (and owns a group). */
  members: z.array(field.text(100)).min(1, 'must name at least one member'),
  admins: z.array(field.text(100)).default([]),
  /** Usernames invited by the owner who have not answered yet. */
  invited: z.array(field.text(100)).default([]),
  /** Oldest first, one second apart, the last one sent now. */
  messages: z
    .array(
      z.object({
        from: field.text(100),
        type: field.oneOf(['text', 'image', 'file', 'system']).default('text'),
        text: z.string().max(10_000, 'must be at most 10000 characters long').optional(),
        file_name: field.optionalText(200),
        /** Sends the message this many times, numbered: "Message 1", "Message 2", ... */
        count: z.number().int().min(1).max(100_000).optional(),
      }),
    )
    .default([]),
});
export type ConversationFixture = z.infer<typeof ConversationFixture>;

const PALETTE: Rgb[] = [
  [66, 133, 244],
  [219, 68, 55],
  [244, 180, 0],
  [15, 157, 88],
  [171, 71, 188],
  [0, 172, 193],
];

const bytesOf = (text: string): number[] => [...Buffer.from(text, 'utf8')];

/** A stored PNG and the body of the image message that shares it. */
function imageBody(ctx: ServiceContext, ownerId: string, fileName: string, colour: Rgb): number[] {
  const lighter = colour.map((value) => Math.round(value + (255 - value) * 0.6)) as unknown as Rgb;
  const media = storeMedia(
    ctx,
    ownerId,
    fileName,
    'image/png',
    gradientPng(320, 240, colour, lighter),
  );
  return bytesOf(JSON.stringify(descriptor(media)));
}

function fileBody(
  ctx: ServiceContext,
  ownerId: string,
  fileName: string,
  mimeType: string,
  bytes: Buffer,
): number[] {
  return bytesOf(JSON.stringify(descriptor(storeMedia(ctx, ownerId, fileName, mimeType, bytes))));
}

function userIdOf(ctx: ServiceContext, username: string): string {
  const user = findUserByUsername(ctx, username);
  if (!user) throw notFound(`The fixture names an unknown user "${username}".`);
  return user.id;
}

function fixtureMembers(ctx: ServiceContext, input: ConversationFixture): NewMember[] {
  const ids = new Map<string, string>();
  const idOf = (username: string): string => {
    const id = ids.get(username) ?? userIdOf(ctx, username);
    ids.set(username, id);
    return id;
  };
  const owner = input.members[0] ?? '';
  const admins = new Set(input.admins.map(idOf));
  const accepted = [...new Set(input.members.map(idOf))];
  const invited = [...new Set(input.invited.map(idOf))].filter((id) => !accepted.includes(id));
  if (input.type === 'direct' && (accepted.length !== 2 || invited.length > 0)) {
    throw badRequest(`The direct conversation "${input.key}" needs exactly two members.`);
  }
  return [
    ...accepted.map((userId) => ({
      userId,
      role:
        input.type !== 'group'
          ? ('member' as const)
          : userId === idOf(owner)
            ? ('owner' as const)
            : admins.has(userId)
              ? ('admin' as const)
              : ('member' as const),
    })),
    ...invited.map((userId) => ({
      userId,
      status: 'invited' as const,
      invitedBy: idOf(owner),
    })),
  ];
}

/** The fixture's conversations, by key; a direct conversation that exists gets the new messages. */
export function seedConversations(
  ctx: ServiceContext,
  inputs: readonly ConversationFixture[],
): Record<string, { id: string }> {
  const keys = inputs.map((input) => input.key);
  const repeated = keys.find((key, index) => keys.indexOf(key) !== index);
  if (repeated) throw badRequest(`Two conversations of the fixture have the key "${repeated}".`);
  return ctx.store.transaction(() => {
    const seeded: Record<string, { id: string }> = {};
    for (const input of inputs) {
      const members = fixtureMembers(ctx, input);
      const ownerId = members[0]?.userId ?? '';
      const existing =
        input.type === 'direct'
          ? conversations(ctx).first({
              direct_key: directKey(ownerId, members[1]?.userId ?? ''),
            })
          : undefined;
      const conversation =
        existing ??
        insertConversation(ctx, {
          type: input.type,
          name: input.name || null,
          createdBy: ownerId,
          members,
        });
      appendMessages(ctx, conversation.id, fixtureMessages(ctx, conversation, input));
      seeded[input.key] = { id: conversation.id };
    }
    return seeded;
  });
}

function fixtureMessages(
  ctx: ServiceContext,
  conversation: ConversationRecord,
  input: ConversationFixture,
): NewMessage[] {
  const total = input.messages.reduce((sum, message) => sum + (message.count ?? 1), 0);
  const now = ctx.clock.now();
  const entries: NewMessage[] = [];
  for (const message of input.messages) {
    const senderId = userIdOf(ctx, message.from);
    const member = participants(ctx).get(participantId(conversation.id, senderId));
    if (member?.status !== 'accepted') {
      throw badRequest(`"${message.from}" is not a member of the conversation "${input.key}".`);
    }
    for (let number = 1; number <= (message.count ?? 1); number += 1) {
      const position = entries.length;
      const label =
        message.count === undefined ? message.text : `${message.text ?? 'Message'} ${number}`;
      let body: number[];
      if (message.type === 'image') {
        const name = message.file_name ?? `image-${position + 1}.png`;
        body = imageBody(ctx, senderId, name, PALETTE[position % PALETTE.length] ?? [0, 0, 0]);
      } else if (message.type === 'file') {
        const name = message.file_name ?? `document-${position + 1}.pdf`;
        body = fileBody(ctx, senderId, name, 'application/pdf', textPdf(name, [label ?? name]));
      } else {
        body = bytesOf(label ?? 'Message');
      }
      entries.push({
        sender_id: senderId,
        message_type: message.type,
        ciphertext: body,
        created_at: new Date(now - (total - 1 - position) * SECOND).toISOString(),
      });
    }
  }
  return entries;
}

// The demo ------------------------------------------------------------------------------------

type DemoName = 'admin' | 'amina' | 'baraka' | 'neema';

/** One message of a demo conversation, sent `after` seconds after the one before it. */
interface Line {
  from: DemoName;
  text?: string;
  after?: number;
  image?: { name: string; colour: Rgb };
  file?: { name: string; mime: string; bytes: Buffer };
  /** Position (from 0) of the earlier line this one answers. */
  reply?: number;
  reactions?: [DemoName, string][];
  pinned?: boolean;
  /** A line the service wrote (a call's history entry), sent as `from`. */
  system?: boolean;
}

interface DemoConversation {
  type: 'direct' | 'group';
  name?: string;
  members: DemoName[];
  roles?: Partial<Record<DemoName, 'owner' | 'admin'>>;
  /** How long before now the last message was sent. */
  endsAgo: number;
  /** How many of the last messages amina has not read yet. */
  unread?: number;
  lines: Line[];
}

const ROADMAP = textPdf('Acme Logistics - Q3 product roadmap', [
  'July: stock counts on the counter app, offline first.',
  'August: SLA dashboard for the helpdesk, per depot.',
  'September: delivery tracking for customers (Dar es Salaam, Arusha).',
  '',
  'Owners: Amina (plan), Baraka (helpdesk), Neema (counter).',
  'Review: every Thursday at 10:00 in the Product Team chat.',
]);

const MEETING_NOTES = Buffer.from(
  [
    'Product Team - weekly meeting',
    '',
    '- Shelf labels: new design approved, print run on Monday.',
    '- Scanner drop-outs at bay 3: interference from the charger, dock moved.',
    '- Next: stock-count feature before the SLA dashboard.',
    '',
  ].join('\n'),
  'utf8',
);

const DEMO_CONVERSATIONS: DemoConversation[] = [
  {
    type: 'direct',
    members: ['amina', 'baraka'],
    endsAgo: 25 * MINUTE,
    lines: [
      {
        from: 'baraka',
        text: 'Morning Amina! Ticket #482 from the Dar depot is back: the scanner at bay 3 keeps dropping off the network.',
      },
      { from: 'amina', after: 120, text: 'Again? I thought the new access point fixed it.' },
      {
        from: 'baraka',
        after: 95,
        text: 'It did for a week. The logs show it disconnects every time the forklift charger starts.',
      },
      {
        from: 'amina',
        after: 60,
        reply: 2,
        text: 'Interference, then. Can you move the scanner dock to the other wall for today?',
      },
      {
        from: 'baraka',
        after: 540,
        text: 'Done ✅ I will watch it until lunch.',
        reactions: [['amina', '👍']],
      },
      {
        from: 'amina',
        after: 45,
        text: 'Thanks. If it holds, close the ticket and note the fix in the knowledge base.',
        pinned: true,
      },
      { from: 'amina', after: 2 * 3600, system: true, text: '📹 Video call · 12:48' },
      {
        from: 'baraka',
        after: 3600,
        text: 'Will do. Also, the SLA report for last week is ready: 94% of tickets inside target.',
      },
      {
        from: 'amina',
        after: 110,
        reply: 7,
        text: "That's our best week so far 🎉",
        reactions: [['baraka', '❤️']],
      },
      { from: 'baraka', after: 300, text: 'Closing #482 now.' },
    ],
  },
  {
    type: 'group',
    name: 'Product Team',
    members: ['amina', 'baraka', 'neema'],
    roles: { amina: 'owner', baraka: 'admin' },
    endsAgo: 3 * HOUR,
    unread: 2,
    lines: [
      { from: 'amina', text: "Welcome to the product team! Let's keep launch planning here." },
      {
        from: 'baraka',
        after: 240,
        text: "Great idea. I'll share helpdesk feedback as it comes in.",
      },
      { from: 'neema', after: 3600, text: 'Here are the new shelf labels from the Kariakoo shop:' },
      { from: 'neema', after: 4, image: { name: 'shelf-front.png', colour: [15, 157, 88] } },
      { from: 'neema', after: 1, image: { name: 'shelf-side.png', colour: [66, 133, 244] } },
      {
        from: 'neema',
        after: 1,
        image: { name: 'price-labels.png', colour: [244, 180, 0] },
        reactions: [
          ['amina', '😍'],
          ['baraka', '👍'],
        ],
      },
      { from: 'baraka', after: 180, reply: 5, text: 'Much clearer than the old ones.' },
      {
        from: 'amina',
        after: 20 * 3600,
        file: { name: 'Q3-roadmap.pdf', mime: 'application/pdf', bytes: ROADMAP },
        pinned: true,
      },
      {
        from: 'amina',
        after: 15,
        text: "The Q3 roadmap: please read it before Thursday's meeting.",
      },
      {
        from: 'neema',
        after: 2 * 3600,
        reply: 7,
        text: 'Read it. Can we move the stock counts earlier? The counter needs them most.',
      },
      { from: 'baraka', after: 600, text: '+1, and the SLA dashboard right after.' },
      {
        from: 'baraka',
        after: 26 * 3600,
        file: { name: 'meeting-notes.txt', mime: 'text/plain', bytes: MEETING_NOTES },
      },
      { from: 'amina', after: 300, text: "Agreed, I'll update the plan." },
      { from: 'neema', after: 1800, text: 'The labels are printed and up on every shelf 🏷️' },
      { from: 'baraka', after: 240, text: 'Helpdesk has had no price questions since Monday.' },
    ],
  },
  {
    type: 'direct',
    members: ['amina', 'neema'],
    endsAgo: 20 * HOUR,
    unread: 1,
    lines: [
      { from: 'neema', text: 'Hi Amina, the counter till is out of receipt paper again.' },
      {
        from: 'amina',
        after: 180,
        text: "There's a box in the store room, second shelf on the left.",
      },
      { from: 'neema', after: 240, text: 'Found it, thank you!', reactions: [['amina', '🙏']] },
      {
        from: 'neema',
        after: 3 * 3600,
        text: 'A customer asked whether we deliver to Arusha. Do we?',
      },
      {
        from: 'amina',
        after: 420,
        reply: 3,
        text: 'Yes, twice a week on Tuesdays and Fridays. 15,000 TZS for anything under 20 kg.',
      },
      { from: 'neema', after: 60, text: "Perfect, I'll let her know." },
      { from: 'neema', after: 22 * 3600 - 300, system: true, text: '📞 Voice call · Missed' },
      {
        from: 'neema',
        after: 300,
        text: 'Sales today: 1.2M TZS from 48 receipts. Our busiest Saturday this month 😊',
      },
    ],
  },
  {
    type: 'direct',
    members: ['amina', 'admin'],
    endsAgo: 3 * DAY,
    lines: [
      {
        from: 'admin',
        text: 'Hello Amina, Team Notes 1.0.0 passed review and is live in the marketplace.',
      },
      {
        from: 'amina',
        after: 900,
        text: 'Great, we installed it this morning. The team likes it.',
      },
      {
        from: 'admin',
        after: 300,
        text: 'Good to hear. Send feedback any time, the developer reads it.',
      },
      { from: 'amina', after: 60, text: 'Will do 👍' },
    ],
  },
];

/** Name and size of the long conversation the scrolling benchmark opens. */
export const DEMO_ARCHIVE_NAME = 'Release Archive';
export const DEMO_ARCHIVE_MESSAGES = 10_000;

const ARCHIVE_SENDERS: DemoName[] = ['baraka', 'amina', 'admin', 'baraka', 'amina'];

/** The archive's message number `n` (from 1): release chatter of varying length. */
function archiveText(n: number): string {
  const version = `2.${Math.floor(n / 400)}.${Math.floor(n / 20) % 20}`;
  switch (n % 9) {
    case 0:
      return `Release ${version} is tagged.`;
    case 1:
      return `Build ${1000 + n} passed all checks.`;
    case 2:
      return `Deployed ${version} to staging. Smoke tests are running.`;
    case 3:
      return 'Smoke tests are green 👍';
    case 4:
      return `Changelog for ${version}: faster sync on slow links, fixed receipt printing on the counter app, and clearer errors when a depot scanner goes offline.`;
    case 5:
      return `Ticket #${n % 700} is fixed in ${version}.`;
    case 6:
      return 'Looks good to me.';
    case 7:
      return `Rolled ${version} out to 10% of devices. Crash rate flat, sign-in times down a little; watching the dashboards before going wider.\nNext check in two hours.`;
    default:
      return `Build ${1000 + n} is waiting for review.`;
  }
}

/**
 * The demo's conversations: amina talks with each demo user, runs the "Product Team" group and
 * reads the long "Release Archive".
 */
export function seedDemoChat(ctx: ServiceContext, userIds: Record<string, string>): void {
  const idOf = (name: DemoName): string => {
    const id = userIds[name];
    if (!id) throw new Error(`The demo user ${name} is missing.`);
    return id;
  };
  const now = ctx.clock.now();
  ctx.store.transaction(() => {
    for (const demo of DEMO_CONVERSATIONS) {
      const span = demo.lines.reduce((sum, line) => sum + (line.after ?? 0), 0) * SECOND;
      let at = now - demo.endsAgo - span;
      const times = demo.lines.map((line) => {
        at += (line.after ?? 0) * SECOND;
        return new Date(at).toISOString();
      });
      const conversation = insertConversation(ctx, {
        type: demo.type,
        name: demo.name ?? null,
        createdBy: idOf(demo.members[0] ?? 'amina'),
        members: demo.members.map((name) => ({ userId: idOf(name), role: demo.roles?.[name] })),
        at: new Date(now - demo.endsAgo - span - 10 * MINUTE).toISOString(),
      });
      const stored: MessageRecord[] = [];
      demo.lines.forEach((line, index) => {
        const senderId = idOf(line.from);
        let type = line.system ? 'system' : 'text';
        let body = bytesOf(line.text ?? '');
        if (line.image) {
          type = 'image';
          body = imageBody(ctx, senderId, line.image.name, line.image.colour);
        } else if (line.file) {
          type = 'file';
          body = fileBody(ctx, senderId, line.file.name, line.file.mime, line.file.bytes);
        }
        const replyTo = line.reply === undefined ? null : (stored[line.reply]?.id ?? null);
        const [message] = appendMessages(ctx, conversation.id, [
          {
            sender_id: senderId,
            message_type: type,
            ciphertext: body,
            reply_to_id: replyTo,
            created_at: times[index] ?? new Date(now).toISOString(),
          },
        ]);
        if (message) stored.push(message);
      });
      demo.lines.forEach((line, index) => {
        const message = stored[index];
        if (!message) return;
        for (const [name, emoji] of line.reactions ?? []) {
          reactions(ctx).insert({
            id: `${message.id}:${idOf(name)}:${emoji}`,
            message_id: message.id,
            conversation_id: conversation.id,
            user_id: idOf(name),
            emoji,
            created_at: new Date(Date.parse(message.created_at) + MINUTE).toISOString(),
          });
        }
        if (line.pinned) {
          pins(ctx).insert({
            id: `${conversation.id}:${message.id}`,
            conversation_id: conversation.id,
            message_id: message.id,
            pinned_by: idOf(line.from),
            pinned_at: new Date(Date.parse(message.created_at) + 2 * MINUTE).toISOString(),
          });
        }
      });
      markReadByAll(ctx, conversation.id, stored, idOf('amina'), demo.unread ?? 0);
    }

    const archive = insertConversation(ctx, {
      type: 'group',
      name: DEMO_ARCHIVE_NAME,
      createdBy: idOf('amina'),
      members: [
        { userId: idOf('amina'), role: 'owner' },
        { userId: idOf('baraka'), role: 'admin' },
        { userId: idOf('admin') },
      ],
      at: new Date(now - 62 * DAY - HOUR).toISOString(),
    });
    // Sixty days of messages, about nine minutes apart, ending two days ago.
    const start = now - 62 * DAY;
    const step = Math.floor((60 * DAY) / DEMO_ARCHIVE_MESSAGES);
    const entries: NewMessage[] = [];
    for (let n = 1; n <= DEMO_ARCHIVE_MESSAGES; n += 1) {
      entries.push({
        sender_id: idOf(ARCHIVE_SENDERS[n % ARCHIVE_SENDERS.length] ?? 'amina'),
        message_type: 'text',
        ciphertext: bytesOf(archiveText(n)),
        created_at: new Date(start + n * step).toISOString(),
      });
    }
    const stored = appendMessages(ctx, archive.id, entries);
    markReadByAll(ctx, archive.id, stored, idOf('amina'), 0);
  });
}

/** Everyone has read the conversation, but for `unread` messages that `readerId` has not seen. */
function markReadByAll(
  ctx: ServiceContext,
  conversationId: string,
  stored: readonly MessageRecord[],
  readerId: string,
  unread: number,
): void {
  const last = stored[stored.length - 1];
  if (!last) return;
  for (const member of participants(ctx).where({ conversation_id: conversationId })) {
    const seen = member.user_id === readerId ? stored[stored.length - 1 - unread] : last;
    if (!seen) continue;
    participants(ctx).update(member.id, {
      read_up_to: Math.max(member.read_up_to, seen.message_index),
      read_at: seen.created_at,
      delivered_up_to: last.message_index,
    });
  }
}
