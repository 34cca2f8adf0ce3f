import { bringToFront as hostBringToFront } from '../host/windowCommands';
import type { RealtimeEvent } from './realtimeChannel';

export type RealtimeHandler = (event: RealtimeEvent) => void;

/** Event types that first bring the window forward: someone is waiting on the user. */
const ATTENTION_TYPES = new Set(['incoming_call', 'remote_session_request']);

export const HELPDESK_EVENT = 'velmora:helpdesk';
export const REMINDER_EVENT = 'velmora:reminder';
export const FLEET_INSURANCE_EVENT = 'velmora:fleet-insurance';

/** The event's fields: its `payload` when present, else the fields beside `type`. */
export function eventFields(event: RealtimeEvent): Record<string, unknown> {
  if (typeof event.payload === 'object' && event.payload !== null) {
    return event.payload as Record<string, unknown>;
  }
  const fields: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(event)) {
    if (key !== 'type' && key !== 'payload') fields[key] = value;
  }
  return fields;
}

/**
 * Routes received realtime events by type to the handlers that areas register. The workspace
 * listens with `dispatch` while it is mounted.
 */
export class RealtimeDispatcher {
  private readonly handlers = new Map<string, Set<RealtimeHandler>>();

  constructor(private readonly bringToFront: () => void = hostBringToFront) {}

  /** Adds a handler for one event type; returns the function that removes it. */
  register(type: string, handler: RealtimeHandler): () => void {
    let set = this.handlers.get(type);
    if (!set) {
      set = new Set();
      this.handlers.set(type, set);
    }
    set.add(handler);
    return () => {
      set.delete(handler);
    };
  }

  readonly dispatch = (event: RealtimeEvent): void => {
    if (typeof event.type !== 'string') return;
    if (ATTENTION_TYPES.has(event.type)) this.bringToFront();
    if (event.type === 'helpdesk_event') {
      window.dispatchEvent(new CustomEvent(HELPDESK_EVENT, { detail: eventFields(event) }));
    } else if (event.type === 'reminder_fired') {
      window.dispatchEvent(new CustomEvent(REMINDER_EVENT, { detail: eventFields(event) }));
    } else if (event.type === 'fleet_insurance_updated') {
      window.dispatchEvent(new CustomEvent(FLEET_INSURANCE_EVENT, { detail: eventFields(event) }));
    }
    for (const handler of [...(this.handlers.get(event.type) ?? [])]) {
      try {
        handler(event);
      } catch (error) {
        console.error(`[WS] Handler for ${event.type} failed:`, error);
      }
    }
  };
}

/** The window's dispatcher; areas register their handlers on it. */
export const realtimeDispatcher = new RealtimeDispatcher();
