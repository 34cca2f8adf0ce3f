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
  /** Applies the event when it is about the current session (see `whenCurrent`). */
  const forCurrent =
    (apply: (fields: Record<string, unknown>) => void) =>
    (event: RealtimeEvent): void => {
      const fields = eventFields(event);
      manager.whenCurrent(text(fields.session_id), () => {
        apply(fields);
      });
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
    dispatcher.register(
      'remote_session_approved',
      forCurrent((fields) => {
        manager.onSessionApproved(text(fields.session_token) ?? '');
      }),
    ),
    dispatcher.register(
      'remote_session_rejected',
      forCurrent(() => {
        manager.handleSessionEnded();
      }),
    ),
    dispatcher.register(
      'remote_session_ended',
      forCurrent(() => {
        manager.handleSessionEnded();
      }),
    ),
    dispatcher.register(
      'remote_signal',
      forCurrent((fields) => {
        const signalType = text(fields.signal_type);
        if (signalType === null || fields.data === undefined) {
          console.warn(LOG_PREFIX, 'Signal without a type or data dropped');
          return;
        }
        manager.handleSignal(signalType, fields.data);
      }),
    ),
    dispatcher.register(
      'remote_control_toggled',
      forCurrent((fields) => {
        if (typeof fields.enabled !== 'boolean') {
          console.warn(LOG_PREFIX, 'Control change without "enabled" dropped');
          return;
        }
        manager.handleControlToggled(fields.enabled);
      }),
    ),
  ];
  return () => {
    for (const stop of stops) stop();
  };
}
