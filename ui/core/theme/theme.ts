export const THEME_PREFERENCES = ['light', 'dark', 'system'] as const;
export type ThemePreference = (typeof THEME_PREFERENCES)[number];
export type ResolvedTheme = 'light' | 'dark';

export const THEME_STORAGE_KEY = 'velmora_theme';
export const DARK_SCHEME_QUERY = '(prefers-color-scheme: dark)';

/** Any stored value other than the three preferences reads as "system". */
export function parseThemePreference(value: string | null | undefined): ThemePreference {
  return value === 'light' || value === 'dark' ? value : 'system';
}

export function resolveTheme(
  preference: ThemePreference,
  systemPrefersDark: boolean,
): ResolvedTheme {
  if (preference === 'system') return systemPrefersDark ? 'dark' : 'light';
  return preference;
}

export interface ThemeEnvironment {
  storage: Pick<Storage, 'getItem' | 'setItem'> | null;
  matchMedia: (query: string) => MediaQueryList;
  root: HTMLElement;
}

export interface ThemeController {
  getPreference: () => ThemePreference;
  getResolvedTheme: () => ResolvedTheme;
  /** Stores the preference and applies it at once. */
  setPreference: (preference: ThemePreference) => void;
  subscribe: (listener: () => void) => () => void;
  dispose: () => void;
}

function readStoredPreference(storage: ThemeEnvironment['storage']): ThemePreference {
  try {
    return parseThemePreference(storage?.getItem(THEME_STORAGE_KEY));
  } catch (error) {
    console.warn('[Theme] could not read the stored theme:', error);
    return 'system';
  }
}

/**
 * Owns the `dark` class on the root element. While the preference is "system" it follows the
 * operating system's colour scheme as it changes; otherwise it ignores it.
 */
export function createThemeController(environment: ThemeEnvironment): ThemeController {
  const darkScheme = environment.matchMedia(DARK_SCHEME_QUERY);
  const listeners = new Set<() => void>();
  let preference = readStoredPreference(environment.storage);
  let resolved: ResolvedTheme = resolveTheme(preference, darkScheme.matches);
  let following = false;

  const notify = () => {
    for (const listener of listeners) listener();
  };

  const apply = () => {
    resolved = resolveTheme(preference, darkScheme.matches);
    environment.root.classList.toggle('dark', resolved === 'dark');
  };

  const onSystemChange = () => {
    apply();
    notify();
  };

  const followSystem = (follow: boolean) => {
    if (follow === following) return;
    following = follow;
    if (follow) darkScheme.addEventListener('change', onSystemChange);
    else darkScheme.removeEventListener('change', onSystemChange);
  };

  apply();
  followSystem(preference === 'system');

  return {
    getPreference: () => preference,
    getResolvedTheme: () => resolved,
    setPreference(next) {
      try {
        environment.storage?.setItem(THEME_STORAGE_KEY, next);
      } catch (error) {
        console.warn('[Theme] could not store the theme:', error);
      }
      preference = next;
      followSystem(next === 'system');
      apply();
      notify();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    dispose() {
      followSystem(false);
      listeners.clear();
    },
  };
}

function browserStorage(): Storage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}

let windowThemeController: ThemeController | undefined;

/** The window's theme controller, created on first use. */
export function getThemeController(): ThemeController {
  windowThemeController ??= createThemeController({
    storage: browserStorage(),
    matchMedia: (query) => window.matchMedia(query),
    root: document.documentElement,
  });
  return windowThemeController;
}
