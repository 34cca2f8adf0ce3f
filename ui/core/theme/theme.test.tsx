import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { createThemeController, parseThemePreference, THEME_STORAGE_KEY } from './theme';
import { ThemeButtons } from './ThemeButtons';

/** A colour-scheme media query whose answer the test changes. */
function fakeDarkScheme(initiallyDark: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    matches: initiallyDark,
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  };
  return {
    matchMedia: () => query as unknown as MediaQueryList,
    setDark(dark: boolean) {
      query.matches = dark;
      for (const listener of listeners) listener();
    },
    listenerCount: () => listeners.size,
  };
}

function setup(stored: string | null, systemDark: boolean) {
  if (stored !== null) localStorage.setItem(THEME_STORAGE_KEY, stored);
  const scheme = fakeDarkScheme(systemDark);
  const root = document.createElement('html');
  const controller = createThemeController({
    storage: localStorage,
    matchMedia: scheme.matchMedia,
    root,
  });
  const isDark = () => root.classList.contains('dark');
  return { controller, scheme, isDark };
}

describe('theme preference', () => {
  it.each([
    ['light', 'light'],
    ['dark', 'dark'],
    ['system', 'system'],
    ['blue', 'system'],
    ['Dark', 'system'],
    [null, 'system'],
  ])('stored %j reads as %s', (stored, expected) => {
    expect(parseThemePreference(stored)).toBe(expected);
  });

  it.each([
    ['dark', false, true],
    ['light', true, false],
    ['system', true, true],
    ['blue', false, false],
    [null, true, true],
  ])('stored %j with a dark system %s paints dark: %s', (stored, systemDark, dark) => {
    expect(setup(stored, systemDark).isDark()).toBe(dark);
  });

  it('follows the system only while the preference is "system"', () => {
    const { controller, scheme, isDark } = setup('system', false);
    scheme.setDark(true);
    expect(isDark()).toBe(true);

    controller.setPreference('light');
    expect(scheme.listenerCount()).toBe(0);
    scheme.setDark(false);
    scheme.setDark(true);
    expect(isDark()).toBe(false);

    controller.setPreference('system');
    expect(isDark()).toBe(true);
    scheme.setDark(false);
    expect(isDark()).toBe(false);
    expect(scheme.listenerCount()).toBe(1);
  });

  it('stores the chosen preference and tells subscribers', () => {
    const { controller, isDark } = setup(null, false);
    const seen: string[] = [];
    const unsubscribe = controller.subscribe(() => seen.push(controller.getPreference()));

    controller.setPreference('dark');
    unsubscribe();
    controller.setPreference('light');

    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('light');
    expect(isDark()).toBe(false);
    expect(seen).toEqual(['dark']);
  });

  it('keeps working when storage refuses access', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const scheme = fakeDarkScheme(true);
    const root = document.createElement('html');
    const refusing = {
      getItem: () => {
        throw new DOMException('denied', 'SecurityError');
      },
      setItem: () => {
        throw new DOMException('full', 'QuotaExceededError');
      },
    };
    const controller = createThemeController({
      storage: refusing,
      matchMedia: scheme.matchMedia,
      root,
    });
    expect(controller.getPreference()).toBe('system');
    controller.setPreference('light');
    expect(root.classList.contains('dark')).toBe(false);
    expect(warn).toHaveBeenCalledTimes(2);
    expect(warn.mock.calls.every(([text]) => String(text).startsWith('[Theme] '))).toBe(true);
  });
});

describe('ThemeButtons', () => {
  it('highlights "System" for an unknown stored value and applies a click', async () => {
    const { controller, isDark } = setup('blue', false);
    render(<ThemeButtons controller={controller} showLabels />);

    expect(screen.getByRole('button', { name: 'System' })).toHaveAttribute('aria-pressed', 'true');

    await userEvent.click(screen.getByRole('button', { name: 'Dark' }));
    expect(screen.getByRole('button', { name: 'Dark' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('button', { name: 'System' })).toHaveAttribute('aria-pressed', 'false');
    expect(isDark()).toBe(true);
    expect(localStorage.getItem(THEME_STORAGE_KEY)).toBe('dark');

    act(() => {
      controller.setPreference('light');
    });
    expect(screen.getByRole('button', { name: 'Light' })).toHaveAttribute('aria-pressed', 'true');
  });
});
