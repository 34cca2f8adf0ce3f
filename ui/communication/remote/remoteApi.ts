import type { RequestOptions } from '../../core/api/restClient';
import type { SignalType } from './types';

/** The part of the window's REST client the remote service calls go through. */
export interface RemoteRequester {
  remoteRequest<T = unknown>(path: string, options?: RequestOptions): Promise<T>;
}

export interface CreatedSession {
  id: string;
  sessionToken: string;
}

/** Reads a created session from the service's answer; throws when the answer has no id. */
export function sessionFromAnswer(answer: unknown): CreatedSession {
  const fields =
    typeof answer === 'object' && answer !== null ? (answer as Record<string, unknown>) : {};
  const { id, session_token: token } = fields;
  if (typeof id !== 'string' || id === '') throw new Error('the answer has no session id');
  return { id, sessionToken: typeof token === 'string' ? token : '' };
}

const path = (sessionId: string, action: string): string =>
  `/sessions/${encodeURIComponent(sessionId)}/${action}`;

/** The remote support service: session bookkeeping and the signalling relay. */
export function createRemoteApi(client: RemoteRequester) {
  const put = (sessionId: string, action: string, body?: unknown): Promise<unknown> =>
    client.remoteRequest(path(sessionId, action), {
      method: 'PUT',
      ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    });

  return {
    /** Asks the service for a session with the target; rejects when the answer has no id. */
    async createSession(targetUserId: string, reason: string): Promise<CreatedSession> {
      const answer = await client.remoteRequest('/sessions', {
        method: 'POST',
        body: JSON.stringify({ target_user_id: targetUserId, reason }),
      });
      return sessionFromAnswer(answer);
    },
    approve: (sessionId: string) => put(sessionId, 'approve'),
    reject: (sessionId: string) => put(sessionId, 'reject'),
    end: (sessionId: string) => put(sessionId, 'end'),
    setControl: (sessionId: string, enabled: boolean) => put(sessionId, 'control', { enabled }),
    signal: (sessionId: string, signalType: SignalType, data: unknown) =>
      client.remoteRequest(path(sessionId, 'signal'), {
        method: 'POST',
        body: JSON.stringify({ signal_type: signalType, data }),
      }),
    listSessions: () => client.remoteRequest('/sessions'),
  };
}

export type RemoteApi = ReturnType<typeof createRemoteApi>;
