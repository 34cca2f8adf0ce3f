import { api } from '../../core/api/client';
import { invoke } from '../../core/bridge/invoke';
import { engineScreenCapture, iceServers, remoteFrameIntervalMs } from '../../core/env';
import { captureWholeScreen, createCanvasSurface, decodeJpegBase64 } from './frameSurface';
import { createRemoteSupportManager } from './manager';
import { createRemoteApi } from './remoteApi';
import { windowTimers } from './types';

/** The window's remote support manager: one session at a time, in either role. */
export const remoteSupport = createRemoteSupportManager({
  api: createRemoteApi(api),
  invoke,
  createPeerConnection: (config) => new RTCPeerConnection(config),
  iceServers,
  captureScreen: (frameRate) =>
    engineScreenCapture() ? captureWholeScreen(frameRate) : Promise.resolve(null),
  createSurface: createCanvasSurface,
  decodeFrame: decodeJpegBase64,
  createMediaStream: () => new MediaStream(),
  now: () => Date.now(),
  timers: windowTimers,
  frameIntervalMs: remoteFrameIntervalMs,
});
