import type { ActivityLog } from './activity.ts';
import type { Clock } from './clock.ts';
import type { PublicUser } from './users.ts';

/**
 * Payloads of the events this service pushes, by type. An area that pushes a new event type adds
 * it here through declaration merging, so every emit is checked against its payload.
 */
export interface RealtimeEvents {
  presence_update: { user_id: string; status: PresenceStatus };
  profile_updated: { user: PublicUser };
  error: { error: string };
}

export type PresenceStatus = 'online' | 'away' | 'do_not_disturb' | 'offline';

export interface ClientMessage {
  type: string;
  payload: unknown;
}

/** The part of a WebSocket the hub needs; kept small so tests can hand in fakes. */
export interface PeerSocket {
  send(data: string): void;
  close(code?: number, reason?: string): void;
}

/** Handles one client message; `socket` is the window it came from (to answer that window alone). */
export type ClientMessageHandler = (
  userId: string,
  message: ClientMessage,
  socket: PeerSocket,
) => void;
type RelatedUsersProvider = (userId: string) => Iterable<string>;
/** Told after one of a user's sockets closed, with how many of their sockets are left open. */
type DisconnectListener = (userId: string, socket: PeerSocket, socketsLeft: number) => void;

/** The session a socket was opened with: the socket closes when the session ends. */
export interface SocketSession {
  id: string;
  /** Milliseconds since the epoch, on the service clock. */
  expiresAt: number;
}

/** Close code of a socket whose session expired or was revoked. */
export const SESSION_ENDED = 4401;

/**
 * The realtime hub: every open socket of every user, the handlers of messages that clients send,
 * and presence, which is online while a user holds at least one socket.
 */
export class RealtimeHub {
  private readonly sockets = new Map<string, Set<PeerSocket>>();
  private readonly handlers = new Map<string, ClientMessageHandler[]>();
  private readonly relatedProviders: RelatedUsersProvider[] = [];
  private readonly chosenStatus = new Map<string, PresenceStatus>();
  private readonly sessionSockets = new Map<string, Set<PeerSocket>>();
  private readonly disconnectListeners: DisconnectListener[] = [];

  constructor(
    private readonly log: ActivityLog,
    private readonly clock: Clock,
  ) {}

  /** Registers who should hear about a user (presence, profile changes): co-members and the like. */
  addRelatedUsers(provider: RelatedUsersProvider): void {
    this.relatedProviders.push(provider);
  }

  relatedUsers(userId: string): Set<string> {
    const related = new Set<string>();
    for (const provider of this.relatedProviders) {
      for (const other of provider(userId)) if (other !== userId) related.add(other);
    }
    return related;
  }

  /**
   * Handles one client message type. Each area registers for the types it owns; several handlers
   * of one type all run, in the order they were registered.
   */
  onClientMessage(type: string, handler: ClientMessageHandler): void {
    const list = this.handlers.get(type) ?? [];
    list.push(handler);
    this.handlers.set(type, list);
  }

  /**
   * Acts when a socket goes away (closed by the client, dropped, expired); not on a reset, which
   * closes everything at once and forgets it.
   */
  onDisconnect(listener: DisconnectListener): void {
    this.disconnectListeners.push(listener);
  }

  /** Closes every socket opened with one of these sessions (signed out, revoked). */
  closeSessions(sessionIds: Iterable<string>, reason = 'Session ended'): number {
    let closed = 0;
    for (const id of sessionIds) {
      for (const socket of this.sessionSockets.get(id) ?? []) {
        closed += 1;
        try {
          socket.close(SESSION_ENDED, reason);
        } catch {
          // Already closed.
        }
      }
    }
    return closed;
  }

  attach(userId: string, socket: PeerSocket, session?: SocketSession): () => void {
    let userSockets = this.sockets.get(userId);
    const firstSocket = !userSockets || userSockets.size === 0;
    if (!userSockets) {
      userSockets = new Set();
      this.sockets.set(userId, userSockets);
    }
    userSockets.add(socket);
    let stopWatching = (): void => undefined;
    if (session) {
      const bySession = this.sessionSockets.get(session.id) ?? new Set();
      bySession.add(socket);
      this.sessionSockets.set(session.id, bySession);
      stopWatching = this.clock.at(session.expiresAt, () => {
        try {
          socket.close(SESSION_ENDED, 'Session expired');
        } catch {
          // Already closed.
        }
      });
    }
    if (firstSocket) this.announcePresence(userId);
    let detached = false;
    return () => {
      if (detached) return;
      detached = true;
      stopWatching();
      if (session) {
        const bySession = this.sessionSockets.get(session.id);
        bySession?.delete(socket);
        if (bySession?.size === 0) this.sessionSockets.delete(session.id);
      }
      const current = this.sockets.get(userId);
      if (!current?.delete(socket)) return;
      const left = current.size;
      if (left === 0) {
        this.sockets.delete(userId);
        this.announcePresence(userId);
      }
      for (const listener of this.disconnectListeners) {
        try {
          listener(userId, socket, left);
        } catch (error) {
          console.error('[standin] a disconnect listener failed:', error);
        }
      }
    };
  }

  /** Takes one text frame from a user's socket. */
  receive(userId: string, socket: PeerSocket, raw: string): void {
    let parsed: unknown;
    try {
      parsed = JSON.parse(raw);
    } catch {
      this.log.recordSocketMessage({ user_id: userId, message: null, raw: raw.slice(0, 2000) });
      this.emitToSocket(socket, 'error', { error: 'The message is not valid JSON.' });
      return;
    }
    this.log.recordSocketMessage({ user_id: userId, message: parsed, raw: null });
    if (
      !parsed ||
      typeof parsed !== 'object' ||
      typeof (parsed as { type?: unknown }).type !== 'string'
    ) {
      this.emitToSocket(socket, 'error', { error: 'A message needs a string "type".' });
      return;
    }
    const message = parsed as { type: string; payload?: unknown };
    if (message.type === 'ping') return;
    for (const handler of this.handlers.get(message.type) ?? []) {
      try {
        handler(userId, { type: message.type, payload: message.payload ?? {} }, socket);
      } catch (error) {
        const text = error instanceof Error ? error.message : 'The message could not be handled.';
        this.emitToSocket(socket, 'error', { error: text });
      }
    }
  }

  /** Sends to every socket of the user, but for `except` (the window that acted, say). */
  emit<K extends keyof RealtimeEvents>(
    userId: string,
    type: K,
    payload: RealtimeEvents[K],
    except?: PeerSocket,
  ): number {
    return this.emitRaw(userId, { type, payload }, except);
  }

  /** Sends to one socket only. Answers whether it went out. */
  emitToSocket<K extends keyof RealtimeEvents>(
    socket: PeerSocket,
    type: K,
    payload: RealtimeEvents[K],
  ): boolean {
    try {
      socket.send(JSON.stringify({ type, payload }));
      return true;
    } catch {
      // Closed meanwhile.
      return false;
    }
  }

  emitToMany<K extends keyof RealtimeEvents>(
    userIds: Iterable<string>,
    type: K,
    payload: RealtimeEvents[K],
  ): number {
    let reached = 0;
    for (const userId of new Set(userIds)) reached += this.emit(userId, type, payload);
    return reached;
  }

  /** Sends any envelope (the control interface pushes arbitrary events). Answers how many sockets got it. */
  emitRaw(userId: string, envelope: Record<string, unknown>, except?: PeerSocket): number {
    const userSockets = this.sockets.get(userId);
    if (!userSockets) return 0;
    const text = JSON.stringify(envelope);
    let reached = 0;
    for (const socket of userSockets) {
      if (socket === except) continue;
      try {
        socket.send(text);
        reached += 1;
      } catch {
        // A socket that is going away is dropped by its close handler.
      }
    }
    return reached;
  }

  socketCount(userId: string): number {
    return this.sockets.get(userId)?.size ?? 0;
  }

  connectedUsers(): string[] {
    return [...this.sockets.keys()];
  }

  presenceOf(userId: string): PresenceStatus {
    if (this.socketCount(userId) === 0) return 'offline';
    return this.chosenStatus.get(userId) ?? 'online';
  }

  /** Sets a status other than online for a connected user (null goes back to plain online). */
  choosePresence(userId: string, status: Exclude<PresenceStatus, 'offline'> | null): void {
    if (status === null || status === 'online') this.chosenStatus.delete(userId);
    else this.chosenStatus.set(userId, status);
    if (this.socketCount(userId) > 0) this.announcePresence(userId);
  }

  /** Closes the sockets of one user (or of everyone) and keeps every record: a dropped connection. */
  dropConnections(userId?: string, code = 1012, reason = 'Service restarting'): number {
    const targets = userId === undefined ? [...this.sockets.values()] : [this.sockets.get(userId)];
    const dropped = targets.flatMap((set) => (set ? [...set] : []));
    for (const socket of dropped) {
      try {
        socket.close(code, reason);
      } catch {
        // Already closed.
      }
    }
    return dropped.length;
  }

  closeAll(code = 1001, reason = 'Service reset'): void {
    const all = [...this.sockets.values()].flatMap((set) => [...set]);
    this.sockets.clear();
    this.chosenStatus.clear();
    this.sessionSockets.clear();
    for (const socket of all) {
      try {
        socket.close(code, reason);
      } catch {
        // Already closed.
      }
    }
  }

  private announcePresence(userId: string): void {
    const payload = { user_id: userId, status: this.presenceOf(userId) };
    this.emitToMany(this.relatedUsers(userId), 'presence_update', payload);
  }
}
