// Voice and video calls in Debian's Chromium against the stand-in Velmora service, each person in
// a browser context of their own with the engine's fake camera and microphone: a video call whose
// media flows both ways; calls cancelled, declined and answered busy; their history lines in the
// chats and on the Calls screen.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import type { Page } from 'playwright-core';
import { DEMO_PASSWORD, eventually, signIn, useStandInSuite, type ShellPage } from './support.js';

const suite = useStandInSuite();

const NAMES: Record<string, string> = {
  amina: 'Amina Mushi',
  baraka: 'Baraka Mwita',
  neema: 'Neema Kileo',
};

const seed = (conversations: object[]) =>
  suite.service.control('POST', '/control/seed', {
    users: Object.entries(NAMES).map(([username, name]) => ({
      username,
      password: DEMO_PASSWORD,
      display_name: name,
    })),
    conversations,
  });

const direct = (key: string, ...members: string[]) => ({ key, type: 'direct', members });

/**
 * Before the interface loads: no STUN servers (peers on one machine meet by host candidates), and
 * every peer connection the page makes kept in `window.peers`.
 */
const callReady = (page: Page) =>
  page.addInitScript(() => {
    const peers: RTCPeerConnection[] = [];
    const Native = window.RTCPeerConnection;
    window.RTCPeerConnection = class extends Native {
      constructor(configuration?: RTCConfiguration) {
        super(configuration);
        peers.push(this);
      }
    };
    Object.assign(window, { peers, __VELMORA_CONFIG__: { stunServers: [] } });
  });

/** Signs `username` in and opens the direct conversation with `partner`. */
async function openChat(username: string, partner: string): Promise<ShellPage> {
  const shell = await suite.openPage('/', callReady);
  const page = shell.page;
  await signIn(page, username);
  await page.getByRole('heading', { name: 'Chats', exact: true }).waitFor();
  await page
    .getByRole('navigation', { name: 'Conversations' })
    .getByTestId('conversation-row')
    .filter({ hasText: partner })
    .click();
  await page.getByRole('heading', { name: partner, level: 2, exact: true }).waitFor();
  return shell;
}

const headerButton = (page: Page, name: string) => page.getByRole('button', { name, exact: true });
const incoming = (page: Page, from: string) =>
  page.getByRole('alertdialog', { name: `Incoming call from ${from}` });
const callWindow = (page: Page, peer: string) =>
  page.getByRole('dialog', { name: `Call with ${peer}` });
const endedCard = (page: Page) => page.getByRole('status').filter({ hasText: 'Call ended' });
/** A call's line in the open conversation. */
const historyLine = (page: Page, text: RegExp) => page.getByTestId('message-list').getByText(text);

/** Waits until the call window's clock ("00:03") shows the call active for at least `seconds`. */
const activeClock = (page: Page, peer: string, seconds = 0) =>
  eventually(`the call with ${peer} has run ${String(seconds)} s`, async () => {
    const clock = /^(\d\d):(\d\d)$/.exec(
      await callWindow(page, peer).getByTestId('call-status').innerText(),
    );
    return clock !== null && Number(clock[1]) * 60 + Number(clock[2]) >= seconds;
  });

/** The bytes the page's newest peer connection has received, by kind, and its STUN servers. */
const received = (page: Page) =>
  page.evaluate(async () => {
    const peer = (window as unknown as { peers: RTCPeerConnection[] }).peers.at(-1);
    const bytes = { audio: 0, video: 0 };
    if (peer === undefined) return { bytes, iceServers: -1 };
    (await peer.getStats()).forEach(
      (report: { type: string; kind?: 'audio' | 'video'; bytesReceived?: number }) => {
        if (report.type === 'inbound-rtp' && report.kind) {
          bytes[report.kind] += report.bytesReceived ?? 0;
        }
      },
    );
    return { bytes, iceServers: peer.getConfiguration().iceServers?.length ?? -1 };
  });

/** What the remote media elements of the call window play. */
const remoteMedia = (page: Page, peer: string) =>
  page.evaluate((label) => {
    const video = document.querySelector<HTMLVideoElement>(`video[aria-label="${label}"]`);
    const audio = document.querySelector<HTMLAudioElement>('[data-testid="remote-audio"]');
    const liveTracks = (element: HTMLMediaElement | null) =>
      element?.srcObject instanceof MediaStream
        ? element.srcObject
            .getTracks()
            .filter((track) => track.readyState === 'live')
            .map((track) => track.kind)
            .sort()
        : [];
    return {
      videoWidth: video?.videoWidth ?? 0,
      videoTracks: liveTracks(video),
      audioTracks: liveTracks(audio),
    };
  }, `${peer}'s video`);

interface ListedCall {
  caller_id: string;
  callee_id: string;
  state: string;
}
const callsInProgress = () => suite.service.control<ListedCall[]>('GET', '/control/calls');

/** The Calls screen's history row of `peer`, as its text reads. */
async function callsTabRow(page: Page, peer: string): Promise<string> {
  await page
    .getByRole('navigation', { name: 'Workspace' })
    .getByRole('button', { name: 'Calls/Meetings', exact: true })
    .click();
  const row = page.getByTestId('call-row').filter({ hasText: peer });
  await row.waitFor();
  return (await row.innerText()).replace(/\s+/g, ' ');
}

function assertClean(...shells: ShellPage[]): void {
  for (const shell of shells) {
    assert.deepEqual(shell.pageErrors, []);
    assert.deepEqual(
      shell.blockedRequests.filter((url) => !url.startsWith('https://fonts.googleapis.com/')),
      [],
    );
  }
}

describe('a video call between two people', () => {
  it('waits for the partner online, rings, connects with media both ways and ends with a card and a history line', async () => {
    await seed([direct('pair', 'amina', 'baraka')]);
    const amina = await openChat('amina', 'Baraka Mwita');
    const a = amina.page;
    // Baraka has not signed in yet: nobody to call.
    assert.equal(await headerButton(a, 'User is offline').count(), 2);
    assert.ok(await headerButton(a, 'User is offline').first().isDisabled());

    const baraka = await openChat('baraka', 'Amina Mushi');
    const b = baraka.page;
    await headerButton(a, 'Video call').click();
    await callWindow(a, 'Baraka Mwita').getByText('Calling...').first().waitFor();
    const ringing = incoming(b, 'Amina Mushi');
    await ringing.getByText('Incoming video call...', { exact: true }).waitFor();
    await ringing.getByRole('button', { name: 'Accept' }).click();
    await ringing.waitFor({ state: 'detached' });
    await activeClock(a, 'Baraka Mwita');
    await activeClock(b, 'Amina Mushi');
    const listed = await callsInProgress();
    assert.deepEqual(
      listed.map((call) => call.state),
      ['active'],
    );

    // Media flows both ways: each side decodes the other's camera and keeps receiving sound and
    // pictures.
    const before = await Promise.all([received(a), received(b)]);
    for (const side of before) assert.equal(side.iceServers, 0, 'no STUN server is used');
    await eventually(
      'both sides receive more audio and video',
      async () => {
        const now = await Promise.all([received(a), received(b)]);
        return now.every(
          (side, index) =>
            side.bytes.audio > (before[index]?.bytes.audio ?? 0) &&
            side.bytes.video > (before[index]?.bytes.video ?? 0) &&
            side.bytes.video > 10_000,
        );
      },
      15_000,
    );
    for (const [page, peer] of [
      [a, 'Baraka Mwita'],
      [b, 'Amina Mushi'],
    ] as const) {
      await eventually(`${peer}'s picture is decoded`, async () => {
        return (await remoteMedia(page, peer)).videoWidth > 0;
      });
      const media = await remoteMedia(page, peer);
      assert.deepEqual(media.videoTracks, ['audio', 'video']);
      assert.deepEqual(media.audioTracks, ['audio', 'video']);
    }

    // The clock runs; at three seconds amina hangs up: baraka sees "Call ended" with the duration
    // for three seconds, she sees none. Her clock is the one to wait for: the caller's starts
    // after the service saw the answer, the callee's may start a little before.
    await activeClock(a, 'Baraka Mwita', 3);
    const hungUp = Date.now();
    await callWindow(a, 'Baraka Mwita').getByRole('button', { name: 'End call' }).click();
    const card = endedCard(b);
    await card.getByText(/^Duration: 00:0[3-9]$/).waitFor();
    assert.equal(await card.getByText('Amina Mushi').count(), 1);
    assert.equal(await callWindow(a, 'Baraka Mwita').count(), 0);
    assert.equal(await endedCard(a).count(), 0);
    await card.waitFor({ state: 'detached' });
    const shownFor = Date.now() - hungUp;
    assert.ok(shownFor >= 2900 && shownFor < 6000, `the card showed for ${String(shownFor)} ms`);
    assert.equal(await callWindow(b, 'Amina Mushi').count(), 0);
    assert.deepEqual(await callsInProgress(), []);

    for (const page of [a, b]) {
      const line = historyLine(page, /^📹 Video call · 0:\d\d/);
      await line.waitFor();
      const seconds = Number(/0:(\d\d)/.exec(await line.innerText())?.[1]);
      assert.ok(seconds >= 3 && seconds < 30, `the call lasted ${String(seconds)} s`);
      assert.equal(await historyLine(page, /Video call/).count(), 1);
    }
    assert.equal(await endedCard(a).count(), 0);
    assertClean(amina, baraka);
  });
});

describe('calls that do not connect', () => {
  it('are cancelled, declined or answered busy without touching a running call, and leave their history', async () => {
    await seed([direct('pair', 'amina', 'baraka'), direct('other', 'neema', 'baraka')]);
    const amina = await openChat('amina', 'Baraka Mwita');
    const baraka = await openChat('baraka', 'Amina Mushi');
    const neema = await openChat('neema', 'Baraka Mwita');
    const [a, b, n] = [amina.page, baraka.page, neema.page];

    // Amina gives up while it rings: baraka's ringing stops.
    await headerButton(a, 'Voice call').click();
    await incoming(b, 'Amina Mushi').getByText('Incoming voice call...').waitFor();
    await callWindow(a, 'Baraka Mwita').getByRole('button', { name: 'End call' }).click();
    await incoming(b, 'Amina Mushi').waitFor({ state: 'detached' });
    await historyLine(a, /^📞 Voice call · Cancelled/).waitFor();

    // She calls again and baraka declines: her call is over, his screen is clear at once.
    await headerButton(a, 'Voice call').click();
    await incoming(b, 'Amina Mushi').getByRole('button', { name: 'Decline' }).click();
    await endedCard(a).waitFor();
    assert.equal(await callWindow(a, 'Baraka Mwita').count(), 0);
    assert.equal(await endedCard(b).count(), 0);
    assert.deepEqual(await callsInProgress(), []);
    await historyLine(a, /^📞 Voice call · Declined/).waitFor();
    await historyLine(b, /^📞 Voice call · Declined/).waitFor();

    // Baraka calls amina back and she answers; neema's call meanwhile finds him busy.
    await headerButton(b, 'Voice call').click();
    await incoming(a, 'Baraka Mwita').getByRole('button', { name: 'Accept' }).click();
    await activeClock(a, 'Baraka Mwita');
    await activeClock(b, 'Amina Mushi');
    await headerButton(n, 'Voice call').click();
    const busy = endedCard(n);
    await busy.getByText('The line was busy', { exact: true }).waitFor();
    assert.equal(await busy.getByText(/Duration/).count(), 0);
    await historyLine(n, /^📞 Voice call · Missed/).waitFor();
    assert.equal(await incoming(b, 'Neema Kileo').count(), 0);
    await activeClock(b, 'Amina Mushi');
    const listed = await callsInProgress();
    assert.equal(listed.length, 1);
    assert.equal(listed[0]?.state, 'active');

    await activeClock(b, 'Amina Mushi', 2);
    await callWindow(b, 'Amina Mushi').getByRole('button', { name: 'End call' }).click();
    await endedCard(a)
      .getByText(/^Duration: 00:\d\d$/)
      .waitFor();
    await historyLine(a, /^📞 Voice call · 0:\d\d/).waitFor();
    assert.equal(await historyLine(a, /Voice call/).count(), 3);

    // The Calls screen: one row a conversation, for its newest call.
    assert.match(await callsTabRow(b, 'Neema Kileo'), /Neema Kileo Missed · /);
    assert.match(await callsTabRow(b, 'Amina Mushi'), /Amina Mushi ?\(3\) Outgoing · /);
    assert.match(await callsTabRow(n, 'Baraka Mwita'), /Baraka Mwita Outgoing · /);
    assert.match(await callsTabRow(a, 'Baraka Mwita'), /Baraka Mwita ?\(3\) Incoming · /);
    assertClean(amina, baraka, neema);
  });
});
