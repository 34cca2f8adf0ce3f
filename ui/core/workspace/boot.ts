import type { RestClient } from '../api/restClient';
import type { AuthState } from '../auth/authStore';
import type { OrgState } from '../orgs/orgStore';
import { createStore, type Store } from '../store/createStore';

interface BootState {
  workspaceReady: boolean;
}

export const bootStore = createStore<BootState>(() => ({ workspaceReady: false }));

const SESSION_ENDING_TEXTS = ['Authentication', '401', 'Unauthorized', '404', 'Not Found'];

/** Whether a start-up failure means the session is no good (and the window signs out). */
export function endsSession(error: unknown): boolean {
  const message = error instanceof Error ? error.message : String(error);
  return SESSION_ENDING_TEXTS.some((text) => message.includes(text));
}

export type BootOutcome = 'ready' | 'signed-out' | 'abandoned';

/**
 * Runs the start-up steps in order. A session-ending failure signs out; any other failure is
 * logged and the run goes on. Once `isCurrent` turns false the run stops without effect.
 */
export async function runBootSteps(
  steps: readonly (() => unknown)[],
  isCurrent: () => boolean,
  signOut: () => void,
): Promise<BootOutcome> {
  for (const step of steps) {
    try {
      await step();
    } catch (error) {
      if (!isCurrent()) return 'abandoned';
      if (endsSession(error)) {
        signOut();
        return 'signed-out';
      }
      console.warn('[Boot] start-up step failed:', error);
    }
    if (!isCurrent()) return 'abandoned';
  }
  return 'ready';
}

export interface BootDependencies {
  api: Pick<RestClient, 'getMe'>;
  auth: Store<AuthState>;
  orgs: Store<OrgState>;
  boot?: Store<BootState>;
}

/**
 * Follows the session of the window: each time it starts, loads the profile and organisations
 * and then marks the workspace ready; each time it ends, marks it not ready. Returns the stop.
 */
export function startBootRunner({
  api,
  auth,
  orgs,
  boot = bootStore,
}: BootDependencies): () => void {
  let generation = 0;
  let stopped = false;

  const follow = (isAuthenticated: boolean) => {
    generation += 1;
    const run = generation;
    boot.setState({ workspaceReady: false });
    if (!isAuthenticated) return;
    const isCurrent = () => !stopped && run === generation;
    void runBootSteps(
      [
        async () => {
          const me = await api.getMe();
          auth.setState({ isPlatformAdmin: me.is_platform_admin === true });
        },
        () => orgs.getState().loadOrgs(),
        () => {
          orgs.getState().restoreActiveOrg();
        },
      ],
      isCurrent,
      () => {
        auth.getState().logout();
      },
    ).then((outcome) => {
      if (outcome === 'ready' && isCurrent()) boot.setState({ workspaceReady: true });
    });
  };

  const unsubscribe = auth.subscribe((state, previous) => {
    if (state.isAuthenticated !== previous.isAuthenticated) follow(state.isAuthenticated);
  });
  follow(auth.getState().isAuthenticated);

  return () => {
    stopped = true;
    unsubscribe();
  };
}
