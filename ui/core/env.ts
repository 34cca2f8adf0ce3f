import { resolveEnvironmentName, selectEnvironment, type Environment } from './environments';

/** The environment this interface was built for; nothing at run time switches it. */
export const environmentName = resolveEnvironmentName(__VELMORA_ENV__);

export const environment: Readonly<Environment> = Object.freeze(
  selectEnvironment(environmentName, __VELMORA_PRODUCTION_HOST__),
);

export const DEFAULT_DEVELOPER_DOCS_URL = 'http://localhost:3001';

/** Where video links play, and where their preview images come from. */
export const DEFAULT_VIDEO_PLAYER_HOST = 'https://www.youtube.com';
export const DEFAULT_VIDEO_IMAGE_HOST = 'https://i.ytimg.com';

/** The map service shared positions are shown on and opened in. */
export const DEFAULT_MAP_HOST = 'https://maps.google.com';

/** The revenue authority's receipt-verification site that printed receipts' QR codes point at. */
export const DEFAULT_RECEIPT_VERIFICATION_BASE = 'https://verify.tra.go.tz';

/** The STUN servers calls and remote sessions use unless the run-time configuration names others. */
export const DEFAULT_STUN_SERVERS: readonly string[] = [
  'stun:stun.l.google.com:19302',
  'stun:stun1.l.google.com:19302',
];

interface RuntimeConfig {
  developerDocsUrl?: unknown;
  videoPlayerHost?: unknown;
  videoImageHost?: unknown;
  /** Origin of the map service (its /maps embed page, searches and directions). */
  mapHost?: unknown;
  /** STUN addresses ("stun:" or "stuns:"); an empty list means host candidates only. */
  stunServers?: unknown;
  /** Shortest time between frames of a shared screen, in milliseconds (16 to 1000). */
  remoteFrameIntervalMs?: unknown;
  /**
   * How a shared screen is taken: "engine" where the desktop window captures the screen itself,
   * anything else (or nothing) for screenshots from the host.
   */
  screenCapture?: unknown;
  /** Origin of the receipt-verification site ("https://host", no path, no trailing slash). */
  receiptVerificationBase?: unknown;
  /** Address template of the equipment map's raster tiles, with {z}, {x} and {y}. */
  mapTileUrl?: unknown;
}

declare global {
  interface Window {
    __VELMORA_CONFIG__?: RuntimeConfig;
  }
}

function configuredText(key: keyof RuntimeConfig, fallback: string): string {
  const configured = window.__VELMORA_CONFIG__?.[key];
  return typeof configured === 'string' && configured !== '' ? configured : fallback;
}

/** The documentation address of the developer portal, from the page's run-time configuration. */
export function developerDocsUrl(): string {
  return configuredText('developerDocsUrl', DEFAULT_DEVELOPER_DOCS_URL);
}

/** The origin video links are played from (its /embed/{id} page), from the run-time configuration. */
export function videoPlayerHost(): string {
  return configuredText('videoPlayerHost', DEFAULT_VIDEO_PLAYER_HOST);
}

/** The origin of video preview images (its /vi/{id}/mqdefault.jpg), from the run-time configuration. */
export function videoImageHost(): string {
  return configuredText('videoImageHost', DEFAULT_VIDEO_IMAGE_HOST);
}

/** The origin of the map service, from the run-time configuration. */
export function mapHost(): string {
  return configuredText('mapHost', DEFAULT_MAP_HOST);
}

const STUN_ADDRESS = /^stuns?:[^\s]+$/;

/**
 * The ICE servers of every peer connection: the run-time list of STUN addresses when it is a
 * list of such addresses (an empty one included), else the defaults. No TURN server is used.
 */
export function iceServers(): RTCIceServer[] {
  const configured = window.__VELMORA_CONFIG__?.stunServers;
  const valid =
    Array.isArray(configured) &&
    configured.every((entry) => typeof entry === 'string' && STUN_ADDRESS.test(entry));
  const list = valid ? (configured as string[]) : DEFAULT_STUN_SERVERS;
  return list.map((urls) => ({ urls }));
}

/** The shortest time between frames of a shared screen when set; undefined leaves it to the way the screen is taken. */
export function remoteFrameIntervalMs(): number | undefined {
  const configured = window.__VELMORA_CONFIG__?.remoteFrameIntervalMs;
  return typeof configured === 'number' && configured >= 16 && configured <= 1000
    ? configured
    : undefined;
}

/** Whether the window captures a shared screen itself rather than through host screenshots. */
export function engineScreenCapture(): boolean {
  return window.__VELMORA_CONFIG__?.screenCapture === 'engine';
}

/** The receipt-verification site's base address: the configured http(s) origin, else the default. */
export function receiptVerificationBase(): string {
  const configured = configuredText('receiptVerificationBase', DEFAULT_RECEIPT_VERIFICATION_BASE);
  return /^https?:\/\/[^\s/?#]+$/i.test(configured)
    ? configured
    : DEFAULT_RECEIPT_VERIFICATION_BASE;
}

/** The public street-map tiles the equipment map is drawn over unless configured otherwise. */
export const DEFAULT_MAP_TILE_URL = 'https://tile.openstreetmap.org/{z}/{x}/{y}.png';

/**
 * The equipment map's tile address template: the configured one when it is an http(s) address
 * holding {z}, {x} and {y} (and no spaces), else the default.
 */
export function mapTileUrl(): string {
  const configured = configuredText('mapTileUrl', DEFAULT_MAP_TILE_URL);
  const valid =
    /^https?:\/\/[^\s/?#]+\/\S*$/i.test(configured) &&
    ['{z}', '{x}', '{y}'].every((part) => configured.includes(part));
  return valid ? configured : DEFAULT_MAP_TILE_URL;
}
