import { useSyncExternalStore } from 'react';
import { getThemeController, type ThemeController, type ThemePreference } from './theme';

export function useThemePreference(
  controller: ThemeController = getThemeController(),
): [ThemePreference, (preference: ThemePreference) => void] {
  const preference = useSyncExternalStore(controller.subscribe, controller.getPreference);
  return [preference, controller.setPreference];
}
