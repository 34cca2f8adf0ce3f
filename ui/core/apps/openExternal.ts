import { OPENER_OPEN_URL_COMMAND } from '../bridge/commandTable';
import { isWebAddress } from './catalogue';

/** Hands an address to the host's opener: true once it opened, false when it failed, null without a host. */
async function openWithHost(address: string): Promise<boolean | null> {
  const bridge = window.__VELMORA__;
  if (bridge === undefined) return null;
  try {
    await bridge.invoke(OPENER_OPEN_URL_COMMAND, { url: address });
    return true;
  } catch (error) {
    console.warn('[Apps] the host could not open the address:', error);
    return false;
  }
}

/**
 * Opens a third-party address in the user's browser through the host's opener (a new window
 * when there is no host or it failed). Anything but http(s) is refused, so app data cannot start
 * other handlers on the machine.
 */
export async function openWebAddress(address: string | null | undefined): Promise<boolean> {
  if (!isWebAddress(address)) {
    console.warn('[Apps] refused to open a non-web address:', address);
    return false;
  }
  if ((await openWithHost(address)) === true) return true;
  window.open(address, '_blank', 'noopener,noreferrer');
  return true;
}

const MAIL_ADDRESS = /^mailto:[^\s/:?#]+@[^\s/:?#]+$/i;

/**
 * Opens a mailto: address in the user's mail program through the host's opener (the page's own
 * handling when there is no host). Anything but a plain mailto: address is refused.
 */
export async function openMailAddress(address: string): Promise<boolean> {
  if (!MAIL_ADDRESS.test(address)) {
    console.warn('[Apps] refused to open a non-mail address:', address);
    return false;
  }
  const opened = await openWithHost(address);
  if (opened !== null) return opened;
  window.location.assign(address);
  return true;
}
