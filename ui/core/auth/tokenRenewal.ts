export const RENEWAL_PERIOD_MS = 20 * 60_000;
export const ACTIVITY_WINDOW_MS = 30 * 60_000;
export const FIRST_RENEWAL_DELAY_MS = 60_000;
const ACTIVITY_MARK_INTERVAL_MS = 1_000;
const ACTIVITY_EVENTS = ['mousedown', 'mousemove', 'keydown', 'scroll', 'touchstart', 'click'];

/**
 * Renews the session's token every 20 minutes (first after 60 s) while the user has been active
 * within the last 30 minutes. An idle window stops renewing and its token lapses on the service.
 */
export class TokenRenewal {
  // The page load counts as activity.
  private lastActivity = Date.now();
  private lastMark = 0;
  private listening = false;
  private interval: ReturnType<typeof setInterval> | null = null;
  private firstRun: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly renew: () => unknown,
    private readonly activityTarget: EventTarget = window,
  ) {}

  /** (Re)arms the timers; called at every session start. */
  start(): void {
    if (!this.listening) {
      this.listening = true;
      for (const name of ACTIVITY_EVENTS) {
        this.activityTarget.addEventListener(name, this.markActivity, { passive: true });
      }
    }
    this.stop();
    this.interval = setInterval(this.run, RENEWAL_PERIOD_MS);
    this.firstRun = setTimeout(this.run, FIRST_RENEWAL_DELAY_MS);
  }

  stop(): void {
    if (this.interval !== null) clearInterval(this.interval);
    if (this.firstRun !== null) clearTimeout(this.firstRun);
    this.interval = null;
    this.firstRun = null;
  }

  private readonly markActivity = (): void => {
    const now = Date.now();
    if (now - this.lastMark < ACTIVITY_MARK_INTERVAL_MS) return;
    this.lastMark = now;
    this.lastActivity = now;
  };

  private readonly run = (): void => {
    if (Date.now() - this.lastActivity >= ACTIVITY_WINDOW_MS) return;
    void this.renew();
  };
}
