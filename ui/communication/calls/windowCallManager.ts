import { iceServers } from '../../core/env';
import { realtime } from '../../core/realtime/channel';
import { createCallManager } from './callManager';
import { windowTones } from './tones';

function captureMedia(constraints: MediaStreamConstraints): Promise<MediaStream> {
  // Pages without a secure origin have no media devices at all.
  const devices = (navigator as Partial<Navigator>).mediaDevices;
  if (devices === undefined) return Promise.reject(new Error('No media devices'));
  return devices.getUserMedia(constraints);
}

/** The window's call manager: every screen that shows or starts a call uses this one. */
export const callManager = createCallManager({
  send: (message) => realtime.send(message),
  createPeerConnection: (configuration) => new RTCPeerConnection(configuration),
  getUserMedia: captureMedia,
  createMediaStream: () => new MediaStream(),
  iceServers,
  tones: windowTones,
  now: () => Date.now(),
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (timer) => {
    window.clearTimeout(timer as number);
  },
});
