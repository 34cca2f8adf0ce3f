import { useEffect } from 'react';
import { api } from './api/client';
import { authStore } from './auth/authStore';
import { SignInScreen } from './auth/SignInScreen';
import { orgStore } from './orgs/orgStore';
import { useStoreValue } from './store/createStore';
import { bootStore, startBootRunner } from './workspace/boot';
import { CentredSpinner } from './workspace/Spinner';
import { Workspace } from './workspace/Workspace';

/** The root component: one window's interface, signed out, loading, or in the workspace. */
export function App() {
  const isAuthenticated = useStoreValue(authStore, (state) => state.isAuthenticated);
  const workspaceReady = useStoreValue(bootStore, (state) => state.workspaceReady);

  useEffect(() => {
    const stop = startBootRunner({ api, auth: authStore, orgs: orgStore });
    authStore.getState().restore();
    return stop;
  }, []);

  if (!isAuthenticated) return <SignInScreen />;
  if (!workspaceReady) {
    return (
      <div className="h-full bg-background text-foreground">
        <CentredSpinner text="Loading organizations..." />
      </div>
    );
  }
  return <Workspace />;
}
