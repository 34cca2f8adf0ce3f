/** Work a workspace does for as long as it is mounted; returns its clean-up, if any. */
export type WorkspaceStartHook = () => (() => void) | undefined;

const hooks = new Set<WorkspaceStartHook>();

/**
 * Adds work that starts each time the workspace mounts and stops when it unmounts (loading an
 * area's data, listening to a manager). Returns the function that removes the hook.
 */
export function addWorkspaceStartHook(hook: WorkspaceStartHook): () => void {
  hooks.add(hook);
  return () => hooks.delete(hook);
}

/** Runs every hook; a hook that fails is logged and the others still run. */
export function runWorkspaceStartHooks(): () => void {
  const cleanups: (() => void)[] = [];
  for (const hook of hooks) {
    try {
      const cleanup = hook();
      if (cleanup) cleanups.push(cleanup);
    } catch (error) {
      console.error('[Workspace] start-up work failed:', error);
    }
  }
  return () => {
    for (const cleanup of cleanups) cleanup();
  };
}
