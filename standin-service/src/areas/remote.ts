import type { FastifyInstance } from 'fastify';
import { randomBytes } from 'node:crypto';
import { z } from 'zod';
import type { Area, ServiceContext } from '../core/context.ts';
import { badRequest, conflict, forbidden, notFound, parseInput } from '../core/errors.ts';
import * as field from '../core/fields.ts';
import { currentUser } from '../core/http.ts';
import { userRecords, type UserRecord } from '../core/users.ts';

// Remote support: one person (the admin of the session) asks to see another's screen; the other
// approves or rejects, may hand over control, and either ends it. The service keeps the session
// and relays the peer connection's signals; every event travels on the realtime channel. A
// session lasts only while both people are connected.

export type RemoteSessionStatus = 'pending' | 'active' | 'rejected' | 'ended';

export interface RemoteSessionRecord {
  id: string;
  admin_id: string;
  target_user_id: string;
  reason: string | null;
  status: RemoteSessionStatus;
  control_enabled: boolean;
  /** Handed to the admin only: in the answer that creates the session and in the approval. */
  session_token: string;
  created_at: string;
  ended_at: string | null;
}

export type RemoteSignalType = 'offer' | 'answer' | 'ice_candidate';

declare module '../core/realtime.ts' {
  interface RealtimeEvents {
    remote_session_request: {
      session_id: string;
      admin_id: string;
      admin_name: string;
      reason: string | null;
    };
    remote_session_approved: { session_id: string; session_token: string };
    remote_session_rejected: { session_id: string };
    remote_session_ended: { session_id: string };
    remote_control_toggled: { session_id: string; enabled: boolean };
    remote_signal: {
      session_id: string;
      signal_type: RemoteSignalType;
      data: Record<string, unknown>;
    };
  }
}

export const remoteSessions = (ctx: ServiceContext) =>
  ctx.store.collection<RemoteSessionRecord>('remote_sessions', {
    indexes: [
      ['admin_id', 'created_at'],
      ['target_user_id', 'created_at'],
    ],
  });

const OPEN: RemoteSessionStatus[] = ['pending', 'active'];
const MAX_SIGNAL_BYTES = 64 * 1024;

const CreateBody = z.object({ target_user_id: field.id(), reason: field.optionalText(500) });
const ControlBody = z.object({ enabled: z.boolean() });
const SignalBody = z.object({
  signal_type: field.oneOf(['offer', 'answer', 'ice_candidate']),
  data: z.looseObject({}),
});

export function sessionView(session: RemoteSessionRecord) {
  const { session_token: _token, ...view } = session;
  return view;
}

/** The user's sessions that are pending or active, in either role. */
function openSessionsOf(ctx: ServiceContext, userId: string): RemoteSessionRecord[] {
  return [
    ...remoteSessions(ctx).where({ admin_id: userId, status: { in: OPEN } }),
    ...remoteSessions(ctx).where({ target_user_id: userId, status: { in: OPEN } }),
  ];
}

/** Every session pending or active, for the control interface. */
export function listOpenSessions(ctx: ServiceContext) {
  return remoteSessions(ctx)
    .find((session) => OPEN.includes(session.status))
    .map(sessionView);
}

const otherParty = (session: RemoteSessionRecord, userId: string): string =>
  session.admin_id === userId ? session.target_user_id : session.admin_id;

/** A session the caller takes part in; anyone else's is unknown to them. */
function sessionOf(ctx: ServiceContext, sessionId: string, userId: string): RemoteSessionRecord {
  const session = remoteSessions(ctx).get(sessionId);
  if (!session || (session.admin_id !== userId && session.target_user_id !== userId)) {
    throw notFound('No remote session of yours has this id.');
  }
  return session;
}

function requireTarget(session: RemoteSessionRecord, userId: string, doing: string): void {
  if (session.target_user_id !== userId) {
    throw forbidden(`Only the person being helped can ${doing}.`);
  }
}

function requireStatus(
  session: RemoteSessionRecord,
  allowed: readonly RemoteSessionStatus[],
  doing: string,
): void {
  if (!allowed.includes(session.status)) {
    throw conflict(`The session is ${session.status}, so you cannot ${doing}.`);
  }
}

/** Ends a pending or active session and tells the other party (`by` ended it). */
function endSession(
  ctx: ServiceContext,
  session: RemoteSessionRecord,
  by: string,
): RemoteSessionRecord {
  const ended = remoteSessions(ctx).update(session.id, {
    status: 'ended',
    ended_at: ctx.clock.iso(),
  });
  ctx.hub.emit(otherParty(session, by), 'remote_session_ended', { session_id: session.id });
  return ended;
}

/** Opens a pending session of `admin` with the target and asks the target to approve it. */
export function requestSession(
  ctx: ServiceContext,
  admin: UserRecord,
  targetUserId: string,
  reason: string | null | undefined,
): RemoteSessionRecord {
  if (targetUserId === admin.id) {
    throw badRequest('You cannot start a remote session with yourself.');
  }
  const target = userRecords(ctx.store).get(targetUserId);
  if (!target) throw notFound('No user has this id.');
  if (openSessionsOf(ctx, target.id).length > 0) {
    throw conflict(`${target.display_name || target.username} is already in a remote session.`);
  }
  const session = remoteSessions(ctx).insert({
    id: ctx.store.newId(),
    admin_id: admin.id,
    target_user_id: target.id,
    reason: reason || null,
    status: 'pending',
    control_enabled: false,
    session_token: randomBytes(24).toString('base64url'),
    created_at: ctx.clock.iso(),
    ended_at: null,
  });
  ctx.hub.emit(target.id, 'remote_session_request', {
    session_id: session.id,
    admin_id: admin.id,
    admin_name: admin.display_name || admin.username,
    reason: session.reason,
  });
  return session;
}

type SessionParams = { sessionId: string };

function routes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post('/sessions', async (request, reply) => {
    const body = parseInput(CreateBody, request.body);
    const session = requestSession(ctx, currentUser(request), body.target_user_id, body.reason);
    return reply.code(201).send(session);
  });

  app.get('/sessions', async (request) => {
    const userId = currentUser(request).id;
    const newestFirst = { orderBy: [['created_at', 'desc'] as ['created_at', 'desc']] };
    return [
      ...remoteSessions(ctx).where({ admin_id: userId }, newestFirst),
      ...remoteSessions(ctx).where({ target_user_id: userId }, newestFirst),
    ]
      .sort((a, b) => b.created_at.localeCompare(a.created_at))
      .map(sessionView);
  });

  app.put<{ Params: SessionParams }>('/sessions/:sessionId/approve', async (request) => {
    const userId = currentUser(request).id;
    const session = sessionOf(ctx, request.params.sessionId, userId);
    requireTarget(session, userId, 'approve the session');
    requireStatus(session, ['pending'], 'approve it');
    const approved = remoteSessions(ctx).update(session.id, { status: 'active' });
    ctx.hub.emit(session.admin_id, 'remote_session_approved', {
      session_id: session.id,
      session_token: session.session_token,
    });
    return { ok: true, ...sessionView(approved) };
  });

  app.put<{ Params: SessionParams }>('/sessions/:sessionId/reject', async (request) => {
    const userId = currentUser(request).id;
    const session = sessionOf(ctx, request.params.sessionId, userId);
    requireTarget(session, userId, 'reject the session');
    requireStatus(session, ['pending'], 'reject it');
    const rejected = remoteSessions(ctx).update(session.id, {
      status: 'rejected',
      ended_at: ctx.clock.iso(),
    });
    ctx.hub.emit(session.admin_id, 'remote_session_rejected', { session_id: session.id });
    return { ok: true, ...sessionView(rejected) };
  });

  // Ending a session that is already over changes nothing and tells no one.
  app.put<{ Params: SessionParams }>('/sessions/:sessionId/end', async (request) => {
    const userId = currentUser(request).id;
    const session = sessionOf(ctx, request.params.sessionId, userId);
    const result = OPEN.includes(session.status) ? endSession(ctx, session, userId) : session;
    return { ok: true, ...sessionView(result) };
  });

  app.put<{ Params: SessionParams }>('/sessions/:sessionId/control', async (request) => {
    const userId = currentUser(request).id;
    const body = parseInput(ControlBody, request.body);
    const session = sessionOf(ctx, request.params.sessionId, userId);
    requireTarget(session, userId, 'hand over or take back control');
    requireStatus(session, ['active'], 'change who has control');
    const changed = remoteSessions(ctx).update(session.id, { control_enabled: body.enabled });
    ctx.hub.emit(session.admin_id, 'remote_control_toggled', {
      session_id: session.id,
      enabled: body.enabled,
    });
    return { ok: true, ...sessionView(changed) };
  });

  app.post<{ Params: SessionParams }>('/sessions/:sessionId/signal', async (request) => {
    const userId = currentUser(request).id;
    const body = parseInput(SignalBody, request.body);
    if (Buffer.byteLength(JSON.stringify(body.data), 'utf8') > MAX_SIGNAL_BYTES) {
      throw badRequest(`The field "data" must be at most ${MAX_SIGNAL_BYTES / 1024} KB as JSON.`);
    }
    const session = sessionOf(ctx, request.params.sessionId, userId);
    requireStatus(session, OPEN, 'send signals');
    ctx.hub.emit(otherParty(session, userId), 'remote_signal', {
      session_id: session.id,
      signal_type: body.signal_type,
      data: body.data,
    });
    return { ok: true };
  });
}

export const remoteArea: Area = {
  name: 'remote',
  routes: { remote: routes },
  setup(ctx) {
    // Nobody is connected when the service starts, so sessions left open by the last run are over.
    const now = ctx.clock.iso();
    for (const session of remoteSessions(ctx).find((entry) => OPEN.includes(entry.status))) {
      remoteSessions(ctx).update(session.id, { status: 'ended', ended_at: now });
    }
    // A session needs both people: when either one's last window closes, it ends.
    ctx.hub.onDisconnect((userId, _socket, socketsLeft) => {
      if (socketsLeft > 0) return;
      for (const session of openSessionsOf(ctx, userId)) endSession(ctx, session, userId);
    });
  },
};
