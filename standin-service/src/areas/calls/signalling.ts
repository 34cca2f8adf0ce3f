import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, conflict, forbidden, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import type { PeerSocket } from '../../core/realtime.ts';
import { userRecords } from '../../core/users.ts';
import { participantId, participants, requireParticipant } from '../chat/records.ts';
import { recordCall, type CallOutcome, type CallType } from './history.ts';

// Voice and video calls between two people: the service relays the offer, the answer and the
// network candidates between the two windows that hold the call, and keeps only who is in which
// call. Calls live in memory: a restart or a reset drops every socket and so every call.

/** Why a call ended, as `call_ended` tells it. */
export type CallEndReason =
  | 'busy'
  | 'answered_elsewhere'
  | 'declined'
  | 'cancelled'
  | 'no_answer'
  | 'hangup'
  | 'disconnected';

export interface CallerView {
  id: string;
  username: string;
  display_name: string;
  avatar_url?: string;
}

declare module '../../core/realtime.ts' {
  interface RealtimeEvents {
    incoming_call: {
      call_id: string;
      caller: CallerView;
      call_type: CallType;
      sdp: string;
      conversation_id?: string;
    };
    call_answered: { call_id: string; sdp: string };
    ice_candidate: { call_id: string; candidate: string };
    call_ended: { call_id: string; reason: CallEndReason };
  }
}

/** How long a call rings before it counts as missed. */
export const RING_TIMEOUT_MS = 45_000;
const MAX_SDP = 64 * 1024;
const MAX_CANDIDATE = 8 * 1024;

interface Call {
  id: string;
  callerId: string;
  calleeId: string;
  type: CallType;
  conversationId: string | null;
  state: 'ringing' | 'active';
  startedAt: number;
  answeredAt: number | null;
  /** The caller's window that made the offer, and the callee's window that answered. */
  callerSocket: PeerSocket;
  calleeSocket: PeerSocket | null;
  stopRinging: () => void;
}

const books = new WeakMap<ServiceContext, Map<string, Call>>();

function callsOf(ctx: ServiceContext): Map<string, Call> {
  let book = books.get(ctx);
  if (!book) {
    book = new Map();
    books.set(ctx, book);
  }
  return book;
}

/** Forgets every call (the sockets that held them are gone after a reset). */
export function forgetCalls(ctx: ServiceContext): void {
  callsOf(ctx).clear();
}

/** The calls under way, for the control interface. */
export function listCalls(ctx: ServiceContext) {
  return [...callsOf(ctx).values()].map((call) => ({
    call_id: call.id,
    caller_id: call.callerId,
    callee_id: call.calleeId,
    call_type: call.type,
    conversation_id: call.conversationId,
    state: call.state,
    started_at: new Date(call.startedAt).toISOString(),
    answered_at: call.answeredAt === null ? null : new Date(call.answeredAt).toISOString(),
  }));
}

function callOfUser(ctx: ServiceContext, userId: string): Call | undefined {
  for (const call of callsOf(ctx).values()) {
    if (call.callerId === userId || call.calleeId === userId) return call;
  }
  return undefined;
}

const sdp = () =>
  z.string().min(1, 'must not be empty').max(MAX_SDP, `must be at most ${MAX_SDP} characters long`);

const OfferPayload = z.object({
  call_id: field.id(),
  callee_id: field.id(),
  call_type: field.oneOf(['voice', 'video']),
  sdp: sdp(),
  conversation_id: field.id().nullable().optional(),
});
const AnswerPayload = z.object({ call_id: field.id(), sdp: sdp() });
const CandidatePayload = z.object({
  call_id: field.id(),
  // An empty candidate marks the end of the candidates.
  candidate: z.string().max(MAX_CANDIDATE, `must be at most ${MAX_CANDIDATE} characters long`),
});
const HangupPayload = z.object({
  call_id: field.id(),
  reason: z.string().max(100, 'must be at most 100 characters long').nullable().optional(),
});

const WHERE = 'message payload';

function outcomeOf(call: Call, reason: CallEndReason, now: number): CallOutcome {
  if (call.state === 'active')
    return { kind: 'completed', activeMs: now - (call.answeredAt ?? now) };
  if (reason === 'declined' || reason === 'cancelled') return { kind: reason };
  return { kind: 'missed' };
}

/** Ends a call for both people (every window but `except`) and writes it into the history. */
function finish(ctx: ServiceContext, call: Call, reason: CallEndReason, except?: PeerSocket): void {
  const book = callsOf(ctx);
  if (book.get(call.id) !== call) return;
  book.delete(call.id);
  call.stopRinging();
  const payload = { call_id: call.id, reason };
  ctx.hub.emit(call.callerId, 'call_ended', payload, except);
  ctx.hub.emit(call.calleeId, 'call_ended', payload, except);
  recordCall(ctx, call, outcomeOf(call, reason, ctx.clock.now()));
}

/** The call if the user is in it; a call that has ended (or never was) is null. */
function callFor(ctx: ServiceContext, callId: string, userId: string): Call | null {
  const call = callsOf(ctx).get(callId);
  if (!call) return null;
  if (call.callerId !== userId && call.calleeId !== userId) {
    throw forbidden('You are not in this call.');
  }
  return call;
}

function callerView(ctx: ServiceContext, userId: string): CallerView {
  const user = userRecords(ctx.store).require(userId, 'No user has this id.');
  return {
    id: user.id,
    username: user.username,
    display_name: user.display_name || user.username,
    ...(user.avatar_url ? { avatar_url: user.avatar_url } : {}),
  };
}

export function offerCall(
  ctx: ServiceContext,
  callerId: string,
  socket: PeerSocket,
  payload: unknown,
): void {
  const input = parseInput(OfferPayload, payload, WHERE);
  const book = callsOf(ctx);
  if (book.has(input.call_id)) throw conflict('A call with this "call_id" is already under way.');
  if (input.callee_id === callerId) throw badRequest('You cannot call yourself.');
  if (!userRecords(ctx.store).get(input.callee_id)) throw notFound('No user has this id.');
  const conversationId = input.conversation_id || null;
  if (conversationId) {
    requireParticipant(ctx, conversationId, callerId);
    const callee = participants(ctx).get(participantId(conversationId, input.callee_id));
    if (callee?.status !== 'accepted') {
      throw badRequest('The person called is not a member of this conversation.');
    }
  }
  if (callOfUser(ctx, callerId)) throw conflict('You are already in a call; hang up first.');
  const call = {
    callerId,
    calleeId: input.callee_id,
    type: input.call_type,
    conversationId,
  };
  if (callOfUser(ctx, input.callee_id)) {
    ctx.hub.emit(callerId, 'call_ended', { call_id: input.call_id, reason: 'busy' });
    recordCall(ctx, call, { kind: 'missed' });
    return;
  }
  const now = ctx.clock.now();
  const ringing: Call = {
    ...call,
    id: input.call_id,
    state: 'ringing',
    startedAt: now,
    answeredAt: null,
    callerSocket: socket,
    calleeSocket: null,
    stopRinging: () => undefined,
  };
  book.set(ringing.id, ringing);
  ringing.stopRinging = ctx.clock.at(now + RING_TIMEOUT_MS, () =>
    finish(ctx, ringing, 'no_answer'),
  );
  ctx.hub.emit(input.callee_id, 'incoming_call', {
    call_id: ringing.id,
    caller: callerView(ctx, callerId),
    call_type: ringing.type,
    sdp: input.sdp,
    ...(conversationId ? { conversation_id: conversationId } : {}),
  });
}

export function answerCall(
  ctx: ServiceContext,
  userId: string,
  socket: PeerSocket,
  payload: unknown,
): void {
  const input = parseInput(AnswerPayload, payload, WHERE);
  const call = callFor(ctx, input.call_id, userId);
  if (!call) return;
  if (call.calleeId !== userId) throw forbidden('Only the person called can answer the call.');
  if (call.state !== 'ringing') throw conflict('The call has already been answered.');
  call.state = 'active';
  call.answeredAt = ctx.clock.now();
  call.calleeSocket = socket;
  call.stopRinging();
  ctx.hub.emit(call.callerId, 'call_answered', { call_id: call.id, sdp: input.sdp });
  ctx.hub.emit(
    call.calleeId,
    'call_ended',
    { call_id: call.id, reason: 'answered_elsewhere' },
    socket,
  );
}

/** Candidates go between the two windows of the call; before the answer, to every callee window. */
export function relayCandidate(
  ctx: ServiceContext,
  userId: string,
  socket: PeerSocket,
  payload: unknown,
): void {
  const input = parseInput(CandidatePayload, payload, WHERE);
  const call = callFor(ctx, input.call_id, userId);
  if (!call) return;
  const relayed = { call_id: call.id, candidate: input.candidate };
  if (userId === call.callerId) {
    if (socket !== call.callerSocket) return;
    if (call.calleeSocket) ctx.hub.emitToSocket(call.calleeSocket, 'ice_candidate', relayed);
    else ctx.hub.emit(call.calleeId, 'ice_candidate', relayed);
    return;
  }
  // The callee's windows that did not answer have no part in the call.
  if (call.calleeSocket && socket !== call.calleeSocket) return;
  ctx.hub.emitToSocket(call.callerSocket, 'ice_candidate', relayed);
}

/**
 * Either person ends the call. While it rings, the callee declines it (or reports being busy)
 * and the caller cancels it.
 */
export function hangUp(
  ctx: ServiceContext,
  userId: string,
  socket: PeerSocket,
  payload: unknown,
): void {
  const input = parseInput(HangupPayload, payload, WHERE);
  const call = callFor(ctx, input.call_id, userId);
  if (!call) return;
  let reason: CallEndReason = 'hangup';
  if (call.state === 'ringing') {
    if (userId === call.callerId) reason = 'cancelled';
    else reason = input.reason === 'busy' ? 'busy' : 'declined';
  }
  finish(ctx, call, reason, socket);
}

/**
 * A call ends when a window it depends on goes away: the caller's window that made it, the
 * callee's window that answered it, or, while it rings, the callee's last window.
 */
export function dropCallsOf(
  ctx: ServiceContext,
  userId: string,
  socket: PeerSocket,
  socketsLeft: number,
): void {
  for (const call of [...callsOf(ctx).values()]) {
    const lost =
      (call.callerId === userId && call.callerSocket === socket) ||
      (call.calleeId === userId &&
        (call.state === 'active' ? call.calleeSocket === socket : socketsLeft === 0));
    if (lost) finish(ctx, call, 'disconnected');
  }
}

/** The call messages clients send on their realtime channel. */
export function registerCallSignalling(ctx: ServiceContext): void {
  ctx.hub.onClientMessage('call_offer', (userId, message, socket) =>
    offerCall(ctx, userId, socket, message.payload),
  );
  ctx.hub.onClientMessage('call_answer', (userId, message, socket) =>
    answerCall(ctx, userId, socket, message.payload),
  );
  ctx.hub.onClientMessage('ice_candidate', (userId, message, socket) =>
    relayCandidate(ctx, userId, socket, message.payload),
  );
  ctx.hub.onClientMessage('call_hangup', (userId, message, socket) =>
    hangUp(ctx, userId, socket, message.payload),
  );
  ctx.hub.onDisconnect((userId, socket, socketsLeft) =>
    dropCallsOf(ctx, userId, socket, socketsLeft),
  );
}
