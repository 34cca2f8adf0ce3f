import { screens } from '../workspace/slots';
import { AnalyticsScreen } from './AnalyticsScreen';

/** Puts the usage screen into the workspace. */
export function installAnalyticsArea(): void {
  screens.fill('analytics', AnalyticsScreen);
}
