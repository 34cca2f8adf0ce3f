// What the app's page and a plugin's sandboxed frame say to each other. The page posts one start
// message into the frame's window, carrying a MessagePort; everything after it goes over the port.

export const FRAME_START = 'velmora-plugin:start';

/** What a plugin is told about where it runs; sent at start and whenever it changes. */
export interface PluginContext {
  appId: string;
  org: unknown;
  user: { id: string | null; username: string | null };
}

export interface StartMessage {
  type: typeof FRAME_START;
  /** Text of the frame runtime script: the interface library and the code that mounts the plugin. */
  runtime: string;
  /** The plugin bundle, exactly the bytes whose digest was checked. */
  bundle: ArrayBuffer;
  /** Names of the API methods the plugin holds; the page checks every call all the same. */
  methods: string[];
  context: PluginContext;
  /** The app's own style sheets, so its classes and colour variables work in the frame. */
  css: string;
  dark: boolean;
}

export interface CallError {
  name: string;
  message: string;
  status?: number;
}

/** Page to frame, over the port. */
export type PageMessage =
  | { type: 'context'; context: PluginContext }
  | { type: 'theme'; dark: boolean }
  | { type: 'answer'; id: number; ok: true; value: unknown }
  | { type: 'answer'; id: number; ok: false; error: CallError };

/** Why a plugin could not be shown. */
export type FailureKind = 'no-default-export' | 'error';

/** Frame to page, over the port. */
export type FrameMessage =
  | { type: 'call'; id: number; method: string; args: unknown[] }
  | { type: 'failed'; kind: FailureKind; message: string; stack: string };

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null;

/** A message that came over the port from a frame, read defensively: the frame is not trusted. */
export function readFrameMessage(data: unknown): FrameMessage | null {
  if (!isRecord(data)) return null;
  if (
    data.type === 'call' &&
    typeof data.id === 'number' &&
    typeof data.method === 'string' &&
    Array.isArray(data.args)
  ) {
    return { type: 'call', id: data.id, method: data.method, args: data.args as unknown[] };
  }
  if (data.type === 'failed') {
    return {
      type: 'failed',
      kind: data.kind === 'no-default-export' ? 'no-default-export' : 'error',
      message: typeof data.message === 'string' ? data.message : 'The plugin failed',
      stack: typeof data.stack === 'string' ? data.stack : '',
    };
  }
  return null;
}

/** An error as it crosses the channel: name, message and, for a failed request, its status. */
export function describeCallError(error: unknown): CallError {
  if (error instanceof Error) {
    const status = (error as { status?: unknown }).status;
    return {
      name: error.name,
      message: error.message,
      ...(typeof status === 'number' ? { status } : {}),
    };
  }
  return { name: 'Error', message: String(error) };
}
