import { OPENER_OPEN_URL_COMMAND } from '../bridge/commandTable';
import { isWebAddress } from './catalogue';

/**
 * Opens a third-party address in the user's browser through the host's opener (a new window
 * when there is no host). Anything but http(s) is refused, so app data cannot start other
 * handlers on the machine.
 */
export async function openWebAddress(address: string | null | undefined): Promise<boolean> {
  if (!isWebAddress(address)) {
    console.warn('[Apps] refused to open a non-web address:', address);
    return false;
  }
  const bridge = window.__VELMORA__;
  if (bridge !== undefined) {
    try {
      await bridge.invoke(OPENER_OPEN_URL_COMMAND, { url: address });
      return true;
    } catch (error) {
      console.warn('[Apps] the host could not open the address:', error);
    }
  }
  window.open(address, '_blank', 'noopener,noreferrer');
  return true;
}
