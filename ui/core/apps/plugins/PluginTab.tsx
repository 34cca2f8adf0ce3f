import type { ComponentType } from 'react';
import { ErrorBoundary } from '../../ErrorBoundary';
import type { LoadedPlugin } from './pluginLoader';
import { PluginFrame } from './PluginFrame';

/** The workspace component of one plugin: its frame, with the existing error display. */
export function pluginTab(plugin: LoadedPlugin): ComponentType {
  function PluginTab() {
    return (
      <ErrorBoundary>
        <PluginFrame plugin={plugin} />
      </ErrorBoundary>
    );
  }
  return PluginTab;
}
