import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RealtimeChannel } from './realtimeChannel';

/** A WebSocket stand-in the test opens, fails and feeds by hand. */
class FakeSocket {
  readyState = 0;
  sent: string[] = [];
  closedByClient = false;
  onopen: (() => void) | null = null;
  onmessage: ((event: { data: string }) => void) | null = null;
  onclose: ((event: { code: number; reason: string }) => void) | null = null;
  onerror: ((event: unknown) => void) | null = null;

  constructor(readonly url: string) {}

  send(text: string) {
    this.sent.push(text);
  }
  close() {
    this.closedByClient = true;
    this.readyState = 3;
  }
  serverOpens() {
    this.readyState = 1;
    this.onopen?.();
  }
  serverDrops(code = 1006) {
    this.readyState = 3;
    this.onclose?.({ code, reason: '' });
  }
  serverSends(data: string) {
    this.onmessage?.({ data });
  }
}

let sockets: FakeSocket[];
let channel: RealtimeChannel;
const latest = () => sockets[sockets.length - 1] as FakeSocket;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  sockets = [];
  channel = new RealtimeChannel('ws://svc/ws', (url) => {
    const socket = new FakeSocket(url);
    sockets.push(socket);
    return socket as unknown as WebSocket;
  });
});

afterEach(() => {
  channel.disconnect();
  vi.useRealTimers();
});

describe('realtime channel', () => {
  it('connects once per token and replaces the socket for a new token without reconnecting', () => {
    channel.connect('t1');
    channel.connect('t1');
    expect(sockets.map((s) => s.url)).toEqual(['ws://svc/ws?token=t1']);
    latest().serverOpens();
    channel.connect('t1');
    expect(sockets).toHaveLength(1);

    const first = latest();
    channel.connect('t2');
    expect(first.closedByClient).toBe(true);
    expect(first.onclose).toBeNull();
    expect(sockets.map((s) => s.url)).toEqual(['ws://svc/ws?token=t1', 'ws://svc/ws?token=t2']);
    vi.advanceTimersByTime(60_000);
    expect(sockets).toHaveLength(2);
  });

  it('queues while opening, sends on open before any ping, pings every 30 s, drops while waiting', () => {
    channel.connect('t');
    channel.send({ type: 'typing', payload: { a: 1 } });
    channel.send({ type: 'mark_read', payload: {} });
    latest().serverOpens();
    expect(latest().sent.map((text) => (JSON.parse(text) as { type: string }).type)).toEqual([
      'typing',
      'mark_read',
    ]);
    vi.advanceTimersByTime(30_000);
    expect(latest().sent[2]).toBe('{"type":"ping"}');

    latest().serverDrops();
    channel.send({ type: 'send_message', payload: {} });
    expect(console.warn).toHaveBeenCalledWith(
      '[WS] Not connected, message dropped:',
      'send_message',
    );
    vi.advanceTimersByTime(1_000);
    latest().serverOpens();
    expect(latest().sent).toEqual([]);
  });

  it('keeps messages queued across failed attempts until an open', () => {
    channel.connect('t');
    channel.send({ type: 'send_message', payload: { n: 1 } });
    latest().serverDrops();
    vi.advanceTimersByTime(1_000);
    latest().serverOpens();
    expect(latest().sent).toEqual(['{"type":"send_message","payload":{"n":1}}']);
  });

  it('reconnects after 1-2-4-8-16-30 s, gives up after ten attempts, and starts over on connect', () => {
    channel.connect('t');
    const delays: number[] = [];
    for (let close = 1; close <= 11; close += 1) {
      const count = sockets.length;
      latest().serverDrops();
      let waited = 0;
      while (sockets.length === count && waited < 60_000) {
        vi.advanceTimersByTime(1_000);
        waited += 1_000;
      }
      if (sockets.length > count) delays.push(waited);
    }
    expect(delays).toEqual([1, 2, 4, 8, 16, 30, 30, 30, 30, 30].map((s) => s * 1_000));
    expect(console.log).toHaveBeenCalledWith('[WS] Max reconnect attempts reached');
    expect(console.log).toHaveBeenCalledWith('[WS] Reconnecting in 30000ms (attempt 10)');
    expect(channel.ws).toBeNull();

    channel.connect('t');
    expect(sockets).toHaveLength(12);
    latest().serverDrops();
    vi.advanceTimersByTime(999);
    expect(sockets).toHaveLength(12);
    vi.advanceTimersByTime(1);
    expect(sockets).toHaveLength(13);
  });

  it('starts again from 1 s after a connection that opened is lost', () => {
    channel.connect('t');
    latest().serverDrops();
    vi.advanceTimersByTime(1_000);
    latest().serverDrops();
    vi.advanceTimersByTime(2_000);
    latest().serverOpens();
    latest().serverDrops();
    vi.advanceTimersByTime(999);
    expect(sockets).toHaveLength(3);
    vi.advanceTimersByTime(1);
    expect(sockets).toHaveLength(4);
  });

  it('ignores the old socket after disconnect and forgets the queue', () => {
    channel.connect('t');
    channel.send({ type: 'typing', payload: {} });
    const old = latest();
    channel.disconnect();
    old.serverDrops();
    vi.advanceTimersByTime(60_000);
    expect(sockets).toHaveLength(1);
    expect(channel.pendingQueue).toEqual([]);
    expect(channel.token).toBeNull();
  });

  it('delivers events to every listener in order, past bad frames and throwing listeners', () => {
    const seen: string[] = [];
    channel.onMessage((event) => seen.push(`a:${event.type}`));
    channel.onMessage(() => {
      throw new Error('listener bug');
    });
    const removeC = channel.onMessage((event) => seen.push(`c:${event.type}`));
    channel.connect('t');
    latest().serverOpens();

    latest().serverSends('not json');
    latest().serverSends('{"type":"unknown_kind"}');
    removeC();
    latest().serverSends('{"type":"new_message","payload":{}}');

    expect(seen).toEqual(['a:unknown_kind', 'c:unknown_kind', 'a:new_message']);
    expect(console.error).toHaveBeenCalledWith(
      '[WS] Failed to parse message:',
      expect.any(SyntaxError),
    );
    expect(channel.isConnected).toBe(true);
  });
});
