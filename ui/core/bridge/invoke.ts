import type { ArgsOf, CommandName, ResultOf } from './commandTable';
import './hostBridge';

/** A host command refused the call; `message` is the host's text, unchanged. */
export class HostCommandError extends Error {
  readonly command: string;

  constructor(command: string, message: string) {
    super(message);
    this.name = 'HostCommandError';
    this.command = command;
  }
}

export const BRIDGE_MISSING_MESSAGE = 'The Velmora host bridge is not available in this page';

/** Commands whose arguments are all optional may be called without an arguments object. */
type ArgsParameter<C extends CommandName> =
  Record<string, never> extends ArgsOf<C> ? [args?: ArgsOf<C>] : [args: ArgsOf<C>];

/** Calls a host command; rejects with a `HostCommandError` carrying the host's exact text. */
export async function invoke<C extends CommandName>(
  command: C,
  ...rest: ArgsParameter<C>
): Promise<ResultOf<C>> {
  const args = rest[0];
  const bridge = window.__VELMORA__;
  if (bridge === undefined) throw new HostCommandError(command, BRIDGE_MISSING_MESSAGE);
  try {
    return (await bridge.invoke(command, args ?? {})) as ResultOf<C>;
  } catch (reason) {
    throw new HostCommandError(command, rejectionText(reason));
  }
}

function rejectionText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  if (typeof reason === 'object' && reason !== null) {
    try {
      return JSON.stringify(reason);
    } catch {
      // Not representable as JSON: fall back to the default text.
    }
  }
  return String(reason);
}

export const DEFAULT_WINDOW_LABEL = 'main';

let windowLabel: string | undefined;

/** This window's label, read once from the host ("main" when the host gives none). */
export function getWindowLabel(): string {
  if (windowLabel === undefined) {
    const given = window.__VELMORA__?.windowLabel;
    windowLabel = typeof given === 'string' && given !== '' ? given : DEFAULT_WINDOW_LABEL;
  }
  return windowLabel;
}
