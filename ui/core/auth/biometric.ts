import { invoke } from '../bridge/invoke';

/** Whether this device can sign in by fingerprint now; any failure counts as no. */
export async function fingerprintSignInOffered(): Promise<boolean> {
  try {
    if (!(await invoke('is_biometric_available'))) return false;
    return await invoke('is_biometric_enabled');
  } catch {
    return false;
  }
}
