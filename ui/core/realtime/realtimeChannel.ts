/** One message of the realtime channel, in either direction. */
export interface RealtimeEvent {
  type: string;
  payload?: unknown;
  [field: string]: unknown;
}

export type RealtimeListener = (event: RealtimeEvent) => void;

export const KEEP_ALIVE_MS = 30_000;
export const MAX_RECONNECT_ATTEMPTS = 10;
const FIRST_RECONNECT_DELAY_MS = 1_000;
const MAX_RECONNECT_DELAY_MS = 30_000;

/** 1 s doubling with each attempt already made, at most 30 s. */
export function reconnectDelay(attemptsMade: number): number {
  return Math.min(FIRST_RECONNECT_DELAY_MS * 2 ** attemptsMade, MAX_RECONNECT_DELAY_MS);
}

// WebSocket ready states, named here so tests can hand in a fake socket.
const SOCKET_CONNECTING = 0;
const SOCKET_OPEN = 1;

export type SocketFactory = (url: string) => WebSocket;

/**
 * The window's WebSocket to the Velmora service: connects with the session's token, keeps the
 * connection alive, reconnects after losses, queues sends while opening and hands every received
 * event to its listeners.
 */
export class RealtimeChannel {
  ws: WebSocket | null = null;
  token: string | null = null;
  readonly handlers = new Set<RealtimeListener>();
  reconnectAttempts = 0;
  readonly maxReconnectAttempts = MAX_RECONNECT_ATTEMPTS;
  reconnectTimer: ReturnType<typeof setTimeout> | null = null;
  pingInterval: ReturnType<typeof setInterval> | null = null;
  pendingQueue: RealtimeEvent[] = [];

  constructor(
    private readonly wsBase: string,
    private readonly createSocket: SocketFactory = (url) => new WebSocket(url),
  ) {}

  get isConnected(): boolean {
    return this.ws !== null && this.ws.readyState === SOCKET_OPEN;
  }

  connect(token: string): void {
    const live =
      this.ws !== null &&
      (this.ws.readyState === SOCKET_OPEN || this.ws.readyState === SOCKET_CONNECTING);
    if (this.token === token && live) return;
    this.closeExisting();
    this.token = token;
    this.reconnectAttempts = 0;
    this.open();
  }

  disconnect(): void {
    this.closeExisting();
    this.token = null;
    this.pendingQueue = [];
  }

  /**
   * Sends at once, or queues while the channel is opening. Answers false when the message was
   * dropped because the channel is closed, so callers can keep what the user was sending.
   */
  send(message: RealtimeEvent): boolean {
    const state = this.ws?.readyState;
    if (this.ws !== null && state === SOCKET_OPEN) {
      this.ws.send(JSON.stringify(message));
      return true;
    }
    if (state === SOCKET_CONNECTING) {
      this.pendingQueue.push(message);
      return true;
    }
    console.warn('[WS] Not connected, message dropped:', message.type);
    return false;
  }

  /** Whether a message sent now would go out (at once or after the opening). */
  get isUsable(): boolean {
    const state = this.ws?.readyState;
    return this.ws !== null && (state === SOCKET_OPEN || state === SOCKET_CONNECTING);
  }

  onMessage(listener: RealtimeListener): () => void {
    this.handlers.add(listener);
    return () => {
      this.offMessage(listener);
    };
  }

  offMessage(listener: RealtimeListener): void {
    this.handlers.delete(listener);
  }

  private open(): void {
    if (this.token === null) return;
    const socket = this.createSocket(`${this.wsBase}?token=${this.token}`);
    this.ws = socket;
    socket.onopen = () => {
      console.log('[WS] Connected');
      this.reconnectAttempts = 0;
      this.startKeepAlive();
      while (this.pendingQueue.length > 0 && socket.readyState === SOCKET_OPEN) {
        const next = this.pendingQueue[0];
        socket.send(JSON.stringify(next));
        this.pendingQueue.shift();
      }
    };
    socket.onmessage = (message: MessageEvent) => {
      this.deliver(message.data);
    };
    socket.onclose = (event: CloseEvent) => {
      if (this.ws !== socket) return;
      console.log('[WS] Disconnected:', event.code, event.reason);
      this.ws = null;
      this.scheduleReconnect();
    };
    socket.onerror = (event: Event) => {
      console.error('[WS] Error:', event);
    };
  }

  private deliver(data: unknown): void {
    let event: RealtimeEvent;
    try {
      event = JSON.parse(String(data)) as RealtimeEvent;
    } catch (error) {
      console.error('[WS] Failed to parse message:', error);
      return;
    }
    // A listener that fails must not keep the event from the listeners after it.
    for (const listener of [...this.handlers]) {
      try {
        listener(event);
      } catch (error) {
        console.error('[WS] Listener failed on', event.type, error);
      }
    }
  }

  private startKeepAlive(): void {
    this.stopKeepAlive();
    this.pingInterval = setInterval(() => {
      if (this.ws !== null && this.ws.readyState === SOCKET_OPEN) {
        this.ws.send(JSON.stringify({ type: 'ping' }));
      }
    }, KEEP_ALIVE_MS);
  }

  private stopKeepAlive(): void {
    if (this.pingInterval !== null) clearInterval(this.pingInterval);
    this.pingInterval = null;
  }

  private scheduleReconnect(): void {
    this.stopKeepAlive();
    if (this.reconnectAttempts >= this.maxReconnectAttempts) {
      console.log('[WS] Max reconnect attempts reached');
      return;
    }
    const delay = reconnectDelay(this.reconnectAttempts);
    this.reconnectAttempts += 1;
    console.log(`[WS] Reconnecting in ${delay}ms (attempt ${this.reconnectAttempts})`);
    this.reconnectTimer = setTimeout(() => {
      this.reconnectTimer = null;
      this.open();
    }, delay);
  }

  private closeExisting(): void {
    this.stopKeepAlive();
    if (this.reconnectTimer !== null) clearTimeout(this.reconnectTimer);
    this.reconnectTimer = null;
    const socket = this.ws;
    if (socket === null) return;
    socket.onopen = null;
    socket.onmessage = null;
    socket.onclose = null;
    socket.onerror = null;
    socket.close();
    this.ws = null;
  }
}
