import { createElement, type ComponentType } from 'react';
import { authStore } from '../../auth/authStore';
import { ErrorBoundary } from '../../ErrorBoundary';
import { orgStore } from '../../orgs/orgStore';
import { useStoreValue } from '../../store/createStore';
import type { PluginProps } from './pluginLoader';

/** The workspace component of one plugin: its own component with the active org and user. */
export function wrapPlugin(component: ComponentType<never>, props: PluginProps): ComponentType {
  function PluginTab() {
    const org = useStoreValue(orgStore, (state) => state.activeOrg);
    const userId = useStoreValue(authStore, (state) => state.userId);
    const username = useStoreValue(authStore, (state) => state.username);
    return (
      <ErrorBoundary>
        {createElement(component as ComponentType<Record<string, unknown>>, {
          api: props.api,
          appId: props.appId,
          org,
          user: { id: userId, username },
        })}
      </ErrorBoundary>
    );
  }
  return PluginTab;
}
