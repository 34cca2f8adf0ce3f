import { screens } from '../workspace/slots';
import { ProfileScreen } from './ProfileScreen';

/** Puts the profile screen into the workspace. */
export function installProfileArea(): void {
  screens.fill('profile', ProfileScreen);
}
