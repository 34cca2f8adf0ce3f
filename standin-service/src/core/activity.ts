import type { ServiceName } from './settings.ts';

export interface RequestLogEntry {
  seq: number;
  at: string;
  service: ServiceName;
  method: string;
  /** Path with the query string; a `token` query value is masked. */
  url: string;
  route: string | null;
  status: number;
  user_id: string | null;
  /** JSON body as received, with secrets masked; multipart bodies are not recorded. */
  body: unknown;
  duration_ms: number;
}

export interface SocketLogEntry {
  seq: number;
  at: string;
  user_id: string;
  /** The parsed message, or null when the frame was not JSON. */
  message: unknown;
  raw: string | null;
}

const SECRET_KEY = /password|token|secret|authorization|credential/i;
const LIMIT = 2000;

/** Copies a JSON value with every secret-looking field replaced, so the logs never hold one. */
export function maskSecrets(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(maskSecrets);
  if (value && typeof value === 'object') {
    return Object.fromEntries(
      Object.entries(value).map(([key, inner]) => [
        key,
        SECRET_KEY.test(key) && inner !== null && inner !== undefined ? '***' : maskSecrets(inner),
      ]),
    );
  }
  return value;
}

export function maskUrl(url: string): string {
  return url.replace(/([?&]token=)[^&]*/gi, '$1***');
}

/** What went through the service recently: HTTP requests and received WebSocket messages. */
export class ActivityLog {
  private requests: RequestLogEntry[] = [];
  private socketMessages: SocketLogEntry[] = [];
  private seq = 1;

  recordRequest(entry: Omit<RequestLogEntry, 'seq' | 'at'>): void {
    this.requests.push({ ...entry, seq: this.seq++, at: new Date().toISOString() });
    if (this.requests.length > LIMIT) this.requests.shift();
  }

  recordSocketMessage(entry: Omit<SocketLogEntry, 'seq' | 'at'>): void {
    this.socketMessages.push({ ...entry, seq: this.seq++, at: new Date().toISOString() });
    if (this.socketMessages.length > LIMIT) this.socketMessages.shift();
  }

  listRequests(): RequestLogEntry[] {
    return [...this.requests];
  }

  listSocketMessages(): SocketLogEntry[] {
    return [...this.socketMessages];
  }

  clear(): void {
    this.requests = [];
    this.socketMessages = [];
  }
}
