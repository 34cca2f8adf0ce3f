/** Silence after the last keystroke that ends "typing". */
export const TYPING_IDLE_MS = 3000;
/** While typing goes on, "typing" is repeated at most this often. */
export const TYPING_REPEAT_MS = 2000;

/**
 * Tells the others in a conversation whether the user is typing: every change says "typing"
 * (throttled) and restarts the idle timer; the timer, a send or leaving says "stopped", once.
 */
export class TypingSignal {
  private active = false;
  private lastSent = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(private readonly send: (isTyping: boolean) => void) {}

  changed(): void {
    const now = Date.now();
    if (!this.active || now - this.lastSent >= TYPING_REPEAT_MS) {
      this.active = true;
      this.lastSent = now;
      this.send(true);
    }
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = setTimeout(() => {
      this.stop();
    }, TYPING_IDLE_MS);
  }

  /** Says "stopped" if "typing" was said since the last stop. */
  stop(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
    if (!this.active) return;
    this.active = false;
    this.send(false);
  }
}
