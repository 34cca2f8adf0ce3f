import { afterEach, describe, expect, it, vi } from 'vitest';
import { claimReminder, SHOWN_REMINDERS_KEY } from './shownOnce';

afterEach(() => {
  window.localStorage.removeItem(SHOWN_REMINDERS_KEY);
  vi.unstubAllGlobals();
});

describe('showing a reminder once', () => {
  it('lets one claim win per reminder, with or without locks', async () => {
    expect(await claimReminder('r1')).toBe(true);
    expect(await claimReminder('r1')).toBe(false);

    // Another window holds the lock right now: this one stays quiet.
    const request = vi.fn(
      (_name: string, _options: unknown, callback: (lock: unknown) => unknown) =>
        Promise.resolve(callback(request.mock.calls.length === 1 ? null : {})),
    );
    vi.stubGlobal('navigator', { locks: { request } });
    expect(await claimReminder('r2')).toBe(false);
    expect(await claimReminder('r2')).toBe(true);
    expect(await claimReminder('r2')).toBe(false);
    expect(request).toHaveBeenCalledWith(
      'velmora-reminder-r2',
      { ifAvailable: true },
      expect.any(Function),
    );
  });

  it('treats an unreadable mark as none', async () => {
    window.localStorage.setItem(SHOWN_REMINDERS_KEY, '{not json');
    expect(await claimReminder('r3')).toBe(true);
  });
});
