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

interface RuntimeConfig {
  developerDocsUrl?: unknown;
  videoPlayerHost?: unknown;
  videoImageHost?: unknown;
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
