/** Mail that a real service would send; kept for people and tests to read instead. */
export interface OutboxMessage {
  id: number;
  to: string;
  purpose: string;
  subject: string;
  text: string;
  /** The one-time code the message carries, when it carries one. */
  code: string | null;
  created_at: string;
}

type OutboxListener = (message: OutboxMessage) => void;

export class Outbox {
  constructor(private readonly clock: { iso(): string }) {}

  private messages: OutboxMessage[] = [];
  private nextId = 1;
  private readonly listeners = new Set<OutboxListener>();

  send(message: Omit<OutboxMessage, 'id' | 'created_at'>): OutboxMessage {
    const stored: OutboxMessage = {
      ...message,
      id: this.nextId++,
      created_at: this.clock.iso(),
    };
    this.messages.push(stored);
    for (const listener of this.listeners) listener(stored);
    return stored;
  }

  list(filter: { to?: string; purpose?: string } = {}): OutboxMessage[] {
    return this.messages.filter(
      (message) =>
        (!filter.to || message.to.toLowerCase() === filter.to.toLowerCase()) &&
        (!filter.purpose || message.purpose === filter.purpose),
    );
  }

  onMessage(listener: OutboxListener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  clear(): void {
    this.messages = [];
  }
}
