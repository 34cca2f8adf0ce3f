import { eventFields, type RealtimeDispatcher } from '../../core/realtime/dispatcher';
import type { CallManager } from './callManager';
import type { CallType } from './callTypes';
import { groupOf } from './descriptions';

type Signalling = Pick<
  CallManager,
  'handleIncomingOffer' | 'handleAnswer' | 'handleIceCandidate' | 'handleCallEnded'
>;

type Fields = Record<string, unknown>;

const text = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;

const record = (value: unknown): Fields =>
  typeof value === 'object' && value !== null ? (value as Fields) : {};

const callTypeOf = (value: unknown): CallType | null =>
  value === 'voice' || value === 'video' ? value : null;

/**
 * Hands the service's call signalling to the call manager. An event that lacks what it needs is
 * dropped with a log line. Answers the function that removes the handlers.
 */
export function registerCallHandlers(
  dispatcher: RealtimeDispatcher,
  manager: Signalling,
): () => void {
  const stops: (() => void)[] = [];
  const on = (type: string, handle: (fields: Fields) => void) => {
    stops.push(
      dispatcher.register(type, (event) => {
        handle(eventFields(event));
      }),
    );
  };
  const drop = (type: string) => {
    console.warn(`[Calls] Unreadable ${type} event dropped`);
  };

  // The dispatcher itself brings the window forward for an incoming call.
  on('incoming_call', (fields) => {
    const caller = record(fields.caller);
    const callId = text(fields.call_id);
    const callerId = text(caller.id);
    const callType = callTypeOf(fields.call_type);
    const offer = text(fields.sdp);
    if (callId === null || callerId === null || callType === null || offer === null) {
      drop('incoming_call');
      return;
    }
    const name = groupOf(offer) ?? text(caller.display_name) ?? 'User';
    manager.handleIncomingOffer(callId, callType, callerId, name, offer);
  });

  on('call_answered', (fields) => {
    const callId = text(fields.call_id);
    const answer = text(fields.sdp);
    if (callId === null || answer === null) {
      drop('call_answered');
      return;
    }
    void manager.handleAnswer(answer, callId);
  });

  on('ice_candidate', (fields) => {
    const callId = text(fields.call_id);
    const candidate = text(fields.candidate);
    if (callId === null || candidate === null) {
      drop('ice_candidate');
      return;
    }
    void manager.handleIceCandidate(candidate, callId);
  });

  on('call_ended', (fields) => {
    const callId = text(fields.call_id);
    if (callId === null) {
      drop('call_ended');
      return;
    }
    manager.handleCallEnded(callId, text(fields.reason) ?? undefined);
  });

  return () => {
    for (const stop of stops) stop();
  };
}
