import { createElement } from 'react';
import { moduleRegistry } from '../workspace/moduleRegistry';
import { lazyScreen, screens } from '../workspace/slots';
import { BUILT_IN_MODULES } from './builtInModules';
import { moduleComponents } from './moduleChunks';
import { ModuleNotInBuild } from './ModuleNotInBuild';
import { installPlugins } from './plugins/installPlugins';

export function installAppsArea(): void {
  // Modules whose chunk this build does not carry open on a notice instead.
  const components = moduleComponents(BUILT_IN_MODULES);
  for (const module of BUILT_IN_MODULES) {
    const fallback = () => createElement(ModuleNotInBuild, { label: module.label });
    moduleRegistry.registerBuiltIn({
      slug: module.slug,
      tabKey: module.tabKey,
      label: module.label,
      iconName: module.iconName,
      logoUrl: module.logo,
      component: components.get(module.tabKey) ?? fallback,
    });
  }
  screens.fill(
    'marketplace',
    lazyScreen(async () => (await import('./MarketplaceScreen')).MarketplaceScreen),
  );
  installPlugins();
}
