import { createElement, type ComponentType } from 'react';
import { moduleRegistry } from '../workspace/moduleRegistry';
import { screens } from '../workspace/slots';
import { BUILT_IN_MODULES } from './builtInModules';
import { MarketplaceScreen } from './MarketplaceScreen';
import { ModuleNotInBuild } from './ModuleNotInBuild';
import { installPlugins } from './plugins/installPlugins';

/**
 * Components of built-in modules whose code is part of this build, by tab key; each is a lazily
 * loaded chunk. Modules missing here open on a notice instead.
 */
const BUILT_IN_COMPONENTS: Partial<Record<string, ComponentType>> = {};

export function installAppsArea(): void {
  for (const module of BUILT_IN_MODULES) {
    const fallback = () => createElement(ModuleNotInBuild, { label: module.label });
    moduleRegistry.register({
      slug: module.slug,
      tabKey: module.tabKey,
      label: module.label,
      iconName: module.iconName,
      logoUrl: module.logo,
      component: BUILT_IN_COMPONENTS[module.tabKey] ?? fallback,
    });
  }
  screens.fill('marketplace', MarketplaceScreen);
  installPlugins();
}
