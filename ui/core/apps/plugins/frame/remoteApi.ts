import type { CallError, FrameMessage, PageMessage } from '../frameProtocol';

type Callable = (...args: unknown[]) => Promise<unknown>;
type Answer = Extract<PageMessage, { type: 'answer' }>;

/** An error the page answered a call with, rebuilt in the frame with the same name and text. */
export function rebuildError(error: CallError): Error {
  const rebuilt = new Error(error.message) as Error & { status?: number };
  rebuilt.name = error.name;
  if (error.status !== undefined) rebuilt.status = error.status;
  return rebuilt;
}

/**
 * The plugin's `api` inside its frame: every member is a method that asks the page over the port
 * and settles with the page's answer. The page decides what is allowed; `methods` only makes
 * `in` and `Object.keys` tell the plugin which methods it holds.
 */
export function createRemoteApi(
  port: Pick<MessagePort, 'postMessage'>,
  methods: readonly string[],
): { api: Readonly<Record<string, Callable>>; settle: (answer: Answer) => void } {
  const pending = new Map<
    number,
    { resolve: (value: unknown) => void; reject: (e: Error) => void }
  >();
  let nextId = 1;
  const call =
    (method: string): Callable =>
    (...args) =>
      new Promise((resolve, reject) => {
        const id = nextId++;
        pending.set(id, { resolve, reject });
        try {
          port.postMessage({ type: 'call', id, method, args } satisfies FrameMessage);
        } catch (error) {
          // Arguments that cannot be copied to the page (functions, say) fail the call here.
          pending.delete(id);
          reject(error instanceof Error ? error : new Error(String(error)));
        }
      });

  const held = Object.create(null) as Record<string, Callable>;
  for (const name of methods) held[name] = call(name);
  Object.freeze(held);

  const api = new Proxy(held, {
    get(target, key) {
      // Not a thenable, as in the page: awaiting the view itself must not call the page.
      if (typeof key !== 'string' || key === 'then') return undefined;
      return Object.hasOwn(target, key) ? target[key] : call(key);
    },
    has: (target, key) => typeof key === 'string' && Object.hasOwn(target, key),
    set: () => false,
    defineProperty: () => false,
    deleteProperty: () => false,
  });

  const settle = (answer: Answer) => {
    const waiting = pending.get(answer.id);
    if (waiting === undefined) return;
    pending.delete(answer.id);
    if (answer.ok) waiting.resolve(answer.value);
    else waiting.reject(rebuildError(answer.error));
  };
  return { api, settle };
}
