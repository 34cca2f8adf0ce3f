import { api as windowApi } from '../api/client';
import type { RestClient } from '../api/restClient';
import { HostCommandError, invoke } from '../bridge/invoke';
import {
  SIGNED_OUT_TITLE,
  setWindowTitle as hostSetWindowTitle,
  signedInTitle,
} from '../host/windowCommands';
import { realtime as windowRealtime } from '../realtime/channel';
import { createStore, type Store } from '../store/createStore';
import {
  getOrCreateDeviceId,
  parseSessionRecord,
  readSession,
  removeSession,
  writeSession,
  type SessionRecord,
} from './session';
import { messageOf } from './messageOf';
import { TokenRenewal } from './tokenRenewal';

export interface AuthState {
  token: string | null;
  userId: string | null;
  username: string | null;
  isAuthenticated: boolean;
  isLoading: boolean;
  error: string | null;
  isPlatformAdmin: boolean;
  pendingVerificationEmail: string | null;

  restore: () => void;
  login: (username: string, password: string) => Promise<void>;
  register: (
    username: string,
    displayName: string,
    email: string,
    password: string,
  ) => Promise<void>;
  loginWithToken: (token: string, userId: string, username: string) => void;
  /** Fingerprint sign-in: the host's prompt, then a session from the stored credential. */
  loginWithBiometric: () => Promise<void>;
  clearPendingVerification: () => void;
  logout: () => void;
  loadProfile: () => Promise<void>;
  getSessionJson: () => string | null;
  /** One token renewal run (the renewal timer calls it). */
  renewToken: () => Promise<void>;
}

export interface AuthDependencies {
  api: RestClient;
  realtime: { connect: (token: string) => void; disconnect: () => void };
  setWindowTitle: (title: string) => void;
  authenticateBiometric: () => Promise<{ token: string; user_id: string; username: string }>;
  /** Reads and clears the page address's query (`mode`, `session`). */
  pageQuery: { read: () => URLSearchParams; drop: () => void };
}

const browserPageQuery: AuthDependencies['pageQuery'] = {
  read: () => new URLSearchParams(window.location.search),
  drop: () => {
    if (window.location.search === '') return;
    window.history.replaceState(
      window.history.state,
      '',
      window.location.pathname + window.location.hash,
    );
  },
};

const SIGNED_OUT = {
  token: null,
  userId: null,
  username: null,
  isAuthenticated: false,
  isPlatformAdmin: false,
} as const;

export function createAuthStore(deps: AuthDependencies): Store<AuthState> {
  return createStore<AuthState>((set, get) => {
    const renewal = new TokenRenewal(() => get().renewToken());

    const startSession = (record: SessionRecord, persist: boolean) => {
      deps.api.setToken(record.token);
      deps.api.setOnAuthExpired(() => {
        get().logout();
      });
      deps.realtime.connect(record.token);
      deps.setWindowTitle(signedInTitle(record.username));
      if (persist) writeSession(record);
      set({
        token: record.token,
        userId: record.userId,
        username: record.username,
        isAuthenticated: true,
      });
      renewal.start();
    };

    return {
      ...SIGNED_OUT,
      isLoading: false,
      error: null,
      pendingVerificationEmail: null,

      restore() {
        const query = deps.pageQuery.read();
        const mode = query.get('mode');
        const sessionText = query.get('session');
        if (mode === 'clone' && sessionText !== null) {
          const handed = parseSessionRecord(sessionText);
          if (handed !== null) {
            startSession(handed, true);
            deps.pageQuery.drop();
            return;
          }
        } else if (mode === 'fresh') {
          const stored = readSession();
          if (stored !== null) {
            startSession(stored, false);
            deps.pageQuery.drop();
          }
          return;
        }
        const stored = readSession();
        if (stored !== null) startSession(stored, false);
      },

      async login(username, password) {
        set({ isLoading: true, error: null });
        try {
          const deviceId = getOrCreateDeviceId();
          const answer = await deps.api.login({ username, password, device_id: deviceId });
          startSession(
            {
              token: answer.token,
              userId: answer.user_id,
              username: answer.username,
              deviceId,
            },
            true,
          );
          deps.pageQuery.drop();
          set({ isLoading: false });
        } catch (error) {
          set({ isLoading: false, error: messageOf(error, 'Login failed') });
        }
      },

      async register(username, displayName, email, password) {
        set({ isLoading: true, error: null });
        try {
          const deviceId = getOrCreateDeviceId();
          await deps.api.register({
            username,
            display_name: displayName,
            email,
            password,
            device_id: deviceId,
          });
          set({ isLoading: false, pendingVerificationEmail: email });
        } catch (error) {
          set({ isLoading: false, error: messageOf(error, 'Registration failed') });
        }
      },

      loginWithToken(token, userId, username) {
        startSession({ token, userId, username, deviceId: getOrCreateDeviceId() }, true);
      },

      async loginWithBiometric() {
        set({ error: null });
        try {
          const credential = await deps.authenticateBiometric();
          get().loginWithToken(credential.token, credential.user_id, credential.username);
        } catch (error) {
          // The host refuses with plain text, which gives the fixed sentence.
          const hostRefusal = error instanceof HostCommandError;
          set({
            error: hostRefusal
              ? 'Biometric authentication failed'
              : messageOf(error, 'Biometric authentication failed'),
          });
        }
      },

      clearPendingVerification() {
        set({ pendingVerificationEmail: null });
      },

      logout() {
        renewal.stop();
        deps.api.clearToken();
        deps.realtime.disconnect();
        removeSession();
        deps.setWindowTitle(SIGNED_OUT_TITLE);
        set({ ...SIGNED_OUT });
      },

      async loadProfile() {
        try {
          const me = await deps.api.getMe();
          set({ isPlatformAdmin: me.is_platform_admin === true });
        } catch {
          // The flag keeps its value; the boot run reports failures that matter.
        }
      },

      getSessionJson() {
        const record = readSession();
        return record === null ? null : JSON.stringify(record);
      },

      async renewToken() {
        const renewed = get().token;
        if (!get().isAuthenticated || renewed === null) return;
        const answer = await deps.api.refreshToken();
        // A sign-out or a new session while the request ran makes the answer meaningless.
        if (answer === null || get().token !== renewed || !get().isAuthenticated) return;
        deps.api.setToken(answer.token);
        set({ token: answer.token });
        const stored = readSession();
        if (stored !== null) writeSession({ ...stored, token: answer.token });
      },
    };
  });
}

/** The window's auth store. */
export const authStore = createAuthStore({
  api: windowApi,
  realtime: windowRealtime,
  setWindowTitle: hostSetWindowTitle,
  authenticateBiometric: () => invoke('authenticate_biometric'),
  pageQuery: browserPageQuery,
});
