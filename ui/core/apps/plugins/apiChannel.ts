import {
  describeCallError,
  readFrameMessage,
  type FrameMessage,
  type PageMessage,
} from './frameProtocol';
import { permissionDeniedText, type ScopedApi } from './scopedApi';

type CallMessage = Extract<FrameMessage, { type: 'call' }>;
export type FrameFailure = Extract<FrameMessage, { type: 'failed' }>;

/**
 * Runs one call a plugin's frame asked for, through the plugin's scoped API, here in the app's
 * page: a method outside the plugin's scopes is refused by that API before any request.
 */
export async function answerCall(
  api: ScopedApi,
  call: CallMessage,
): Promise<Extract<PageMessage, { type: 'answer' }>> {
  try {
    const method = api[call.method];
    if (typeof method !== 'function') throw new Error(permissionDeniedText(call.method));
    return { type: 'answer', id: call.id, ok: true, value: await method(...call.args) };
  } catch (error) {
    return { type: 'answer', id: call.id, ok: false, error: describeCallError(error) };
  }
}

/**
 * Serves the page's end of a plugin frame's port: answers its API calls and reports its
 * failures. Anything else the frame sends is ignored. Returns a function that closes the port.
 */
export function servePluginPort(
  port: MessagePort,
  api: ScopedApi,
  onFailure: (failure: FrameFailure) => void,
): () => void {
  port.onmessage = (event: MessageEvent) => {
    const message = readFrameMessage(event.data);
    if (message?.type === 'failed') onFailure(message);
    if (message?.type !== 'call') return;
    void answerCall(api, message).then((answer) => {
      try {
        port.postMessage(answer);
      } catch (error) {
        // An answer that cannot be copied into the frame (a function, say) fails the call.
        port.postMessage({
          type: 'answer',
          id: answer.id,
          ok: false,
          error: describeCallError(error),
        } satisfies PageMessage);
      }
    });
  };
  return () => {
    port.onmessage = null;
    port.close();
  };
}
