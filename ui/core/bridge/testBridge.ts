import {
  OPENER_OPEN_URL_COMMAND,
  type ArgsOf,
  type CommandName,
  type ResultOf,
} from './commandTable';
import { rejectionForCall } from './decodeArgs';
import type { HostBridge } from './hostBridge';

/**
 * A stand-in for the host's command bridge, for unit and browser tests: it checks every call the
 * way the host does (same rejection texts), records it, and answers with scripted results.
 */

export interface RecordedCall {
  command: string;
  args: unknown;
}

/** A fixed result, or a function of the arguments; a function that throws rejects the call. */
export type ScriptedAnswer<C extends CommandName> =
  ResultOf<C> | ((args: ArgsOf<C>) => ResultOf<C> | Promise<ResultOf<C>>);

export type ScriptedAnswers = { [C in CommandName]?: ScriptedAnswer<C> };

export interface TestBridgeOptions {
  windowLabel?: string;
  /** Serves "cached" plugin bundles from this address in place of the host's scheme. */
  pluginAddressBase?: string;
  answers?: ScriptedAnswers;
}

export interface TestBridge {
  /** Every call in arrival order, refused ones included, with arguments as the host receives them. */
  readonly calls: readonly RecordedCall[];
  callsOf(command: string): RecordedCall[];
  respond<C extends CommandName>(command: C, answer: ScriptedAnswer<C>): void;
  /** Makes a command fail with its own error text (such as "Failed to press button: ..."). */
  fail(command: CommandName, message: string): void;
  clearCalls(): void;
  uninstall(): void;
}

declare global {
  interface Window {
    /** Set by a local build started with `?testBridge=1`, for browser tests to script answers. */
    __velmoraTestBridge?: TestBridge;
    /** Answers a browser test may put in place before the page's scripts run. */
    __velmoraTestBridgeAnswers?: ScriptedAnswers;
  }
}

type AnyAnswer = unknown;

/** The host rejects with a plain string, not an Error; the stand-in does the same. */
function refuse(text: string): Promise<never> {
  // eslint-disable-next-line @typescript-eslint/prefer-promise-reject-errors
  return Promise.reject(text);
}

function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function noScriptedAnswerText(command: string): string {
  return `Command ${command} has no scripted answer in the test bridge`;
}

export function installTestBridge(options: TestBridgeOptions = {}): TestBridge {
  const previous = window.__VELMORA__;
  const hadPrevious = Object.hasOwn(window, '__VELMORA__');
  const calls: RecordedCall[] = [];
  const answers = new Map<string, AnyAnswer>(Object.entries(options.answers ?? {}));

  const bridge: HostBridge = {
    windowLabel: options.windowLabel ?? 'main',
    ...(options.pluginAddressBase !== undefined
      ? { pluginAddressBase: options.pluginAddressBase }
      : {}),
    async invoke(command: string, args?: object): Promise<unknown> {
      // Arguments cross the bridge as JSON: undefined members vanish, and the test sees a copy.
      let sent: unknown;
      try {
        sent = args === undefined ? {} : JSON.parse(JSON.stringify(args));
      } catch (error) {
        return refuse(`invalid args for command \`${command}\`: ${errorText(error)}`);
      }
      calls.push({ command, args: sent });

      const refusal = rejectionForCall(command, sent);
      if (refusal !== null) return refuse(refusal);

      if (!answers.has(command)) {
        if (command === OPENER_OPEN_URL_COMMAND) return null;
        return refuse(noScriptedAnswerText(command));
      }
      const answer = answers.get(command);
      try {
        const result: unknown =
          typeof answer === 'function' ? await (answer as (a: unknown) => unknown)(sent) : answer;
        return result === undefined ? null : JSON.parse(JSON.stringify(result));
      } catch (error) {
        return refuse(errorText(error));
      }
    },
  };

  window.__VELMORA__ = bridge;

  return {
    calls,
    callsOf: (command) => calls.filter((call) => call.command === command),
    respond(command, answer) {
      answers.set(command, answer);
    },
    fail(command, message) {
      answers.set(command, () => {
        throw new Error(message);
      });
    },
    clearCalls() {
      calls.length = 0;
    },
    uninstall() {
      if (window.__VELMORA__ !== bridge) return;
      if (hadPrevious) window.__VELMORA__ = previous;
      else delete window.__VELMORA__;
    },
  };
}

/**
 * Installs the stand-in bridge when a local build is opened with `?testBridge=1`. Never replaces
 * a bridge the host injected, and is compiled out of production builds.
 */
export function installTestBridgeFromQuery(search: string): TestBridge | null {
  const params = new URLSearchParams(search);
  if (params.get('testBridge') !== '1' || window.__VELMORA__ !== undefined) return null;
  const label = params.get('windowLabel');
  const pluginBase = params.get('pluginBase');
  const bridge = installTestBridge({
    ...(label ? { windowLabel: label } : {}),
    ...(pluginBase ? { pluginAddressBase: pluginBase } : {}),
    ...(window.__velmoraTestBridgeAnswers ? { answers: window.__velmoraTestBridgeAnswers } : {}),
  });
  window.__velmoraTestBridge = bridge;
  console.info('[Bridge] stand-in host bridge installed for tests');
  return bridge;
}
