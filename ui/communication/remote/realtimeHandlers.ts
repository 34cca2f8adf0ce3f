import { eventFields, type RealtimeDispatcher } from '../../core/realtime/dispatcher';
import type { RealtimeEvent } from '../../core/realtime/realtimeChannel';
import type { RemoteSupportManager } from './manager';
import { LOG_PREFIX } from './types';

/** Shown for a supporter whose name neither the event nor the users cache tells. */
export const UNKNOWN_SUPPORTER = 'Someone';

const text = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;

/**
 * Hands the remote service's events to the manager. Events for another session than the
 * current one are ignored; events missing what they need are logged and dropped.
 */
export function registerRemoteSupportHandlers(
  dispatcher: RealtimeDispatcher,
  manager: RemoteSupportManager,
  nameOf: (userId: string) => string | undefined = () => undefined,
): () => void {
  /** The event's fields when it is about the current session, else null. */
  const forCurrent = (event: RealtimeEvent): Record<string, unknown> | null => {
    const fields = eventFields(event);
    const current = manager.currentState().sessionId;
    return current !== null && text(fields.session_id) === current ? fields : null;
  };

  const stops = [
    dispatcher.register('remote_session_request', (event) => {
      const fields = eventFields(event);
      const sessionId = text(fields.session_id);
      if (sessionId === null) {
        console.warn(LOG_PREFIX, 'Session request without a session id dropped');
        return;
      }
      const adminId = text(fields.admin_id);
      const name =
        text(fields.admin_name) ?? (adminId === null ? undefined : nameOf(adminId)) ?? '';
      manager.handleIncomingRequest(sessionId, name || UNKNOWN_SUPPORTER);
    }),
    dispatcher.register('remote_session_approved', (event) => {
      const fields = forCurrent(event);
      if (fields !== null) manager.onSessionApproved(text(fields.session_token) ?? '');
    }),
    dispatcher.register('remote_session_rejected', (event) => {
      if (forCurrent(event) !== null) manager.handleSessionEnded();
    }),
    dispatcher.register('remote_session_ended', (event) => {
      if (forCurrent(event) !== null) manager.handleSessionEnded();
    }),
    dispatcher.register('remote_signal', (event) => {
      const fields = forCurrent(event);
      if (fields === null) return;
      const signalType = text(fields.signal_type);
      if (signalType === null || fields.data === undefined) {
        console.warn(LOG_PREFIX, 'Signal without a type or data dropped');
        return;
      }
      manager.handleSignal(signalType, fields.data);
    }),
    dispatcher.register('remote_control_toggled', (event) => {
      const fields = forCurrent(event);
      if (fields === null) return;
      if (typeof fields.enabled !== 'boolean') {
        console.warn(LOG_PREFIX, 'Control change without "enabled" dropped');
        return;
      }
      manager.handleControlToggled(fields.enabled);
    }),
  ];
  return () => {
    for (const stop of stops) stop();
  };
}
