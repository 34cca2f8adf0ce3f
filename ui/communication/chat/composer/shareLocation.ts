import { invoke } from '../../../core/bridge/invoke';
import { chatActions, type ChatActions } from '../actions';
import { failureText } from './delivery';

export const SHARED_LOCATION_LABEL = 'Shared location';

const LOCATE_TIMEOUT_MS = 15_000;

function fromWebView(): Promise<{ lat: number; lng: number }> {
  return new Promise((resolve, reject) => {
    if (typeof navigator === 'undefined' || !('geolocation' in navigator)) {
      reject(new Error('Your location is not available on this device'));
      return;
    }
    navigator.geolocation.getCurrentPosition(
      (position) => {
        resolve({ lat: position.coords.latitude, lng: position.coords.longitude });
      },
      (error) => {
        reject(new Error(error.message || 'Your location could not be found'));
      },
      { enableHighAccuracy: false, timeout: LOCATE_TIMEOUT_MS, maximumAge: 60_000 },
    );
  });
}

/** Where the user is: the host's answer, or the web view's when the host has none. */
export async function currentPosition(): Promise<{ lat: number; lng: number }> {
  try {
    const answer = await invoke('get_location');
    if (Number.isFinite(answer.lat) && Number.isFinite(answer.lng)) {
      return { lat: answer.lat, lng: answer.lng };
    }
  } catch {
    // No position from the host: ask the web view.
  }
  return fromWebView();
}

/** Sends the user's position to a conversation; answers why it failed, or null once it is sent. */
export async function shareLocation(
  conversationId: string,
  actions: Pick<ChatActions, 'sendLocation'> = chatActions,
): Promise<string | null> {
  try {
    const { lat, lng } = await currentPosition();
    actions.sendLocation(conversationId, { lat, lng, label: SHARED_LOCATION_LABEL });
    return null;
  } catch (error) {
    console.error('Failed to send location:', error);
    return failureText(error);
  }
}
