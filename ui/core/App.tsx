import { Suspense, lazy, useEffect } from 'react';
import { api } from './api/client';
import { authStore } from './auth/authStore';
import { SignInScreen } from './auth/SignInScreen';
import { orgStore } from './orgs/orgStore';
import { useStoreValue } from './store/createStore';
import { bootStore, startBootRunner } from './workspace/boot';
import { CentredSpinner } from './workspace/Spinner';

const loadWorkspace = () => import('./workspace/Workspace');
// The workspace is a chunk of its own: the sign-in screen shows without it.
const Workspace = lazy(async () => ({ default: (await loadWorkspace()).Workspace }));

/** The root component: one window's interface, signed out, loading, or in the workspace. */
export function App() {
  const isAuthenticated = useStoreValue(authStore, (state) => state.isAuthenticated);
  const workspaceReady = useStoreValue(bootStore, (state) => state.workspaceReady);

  useEffect(() => {
    const stop = startBootRunner({ api, auth: authStore, orgs: orgStore });
    authStore.getState().restore();
    // Fetched once the page has loaded, while the user signs in, so the workspace opens at once.
    const prefetch = () => {
      loadWorkspace().catch(() => undefined);
    };
    if (document.readyState === 'complete') prefetch();
    else window.addEventListener('load', prefetch, { once: true });
    return () => {
      window.removeEventListener('load', prefetch);
      stop();
    };
  }, []);

  if (!isAuthenticated) return <SignInScreen />;
  const loading = (
    <div className="h-full bg-background text-foreground">
      <CentredSpinner text="Loading organizations..." />
    </div>
  );
  if (!workspaceReady) return loading;
  return (
    <Suspense fallback={loading}>
      <Workspace />
    </Suspense>
  );
}
