import { resolveEnvironmentName, selectEnvironment, type Environment } from './environments';

/** The environment this interface was built for; nothing at run time switches it. */
export const environmentName = resolveEnvironmentName(__VELMORA_ENV__);

export const environment: Readonly<Environment> = Object.freeze(
  selectEnvironment(environmentName, __VELMORA_PRODUCTION_HOST__),
);

export const DEFAULT_DEVELOPER_DOCS_URL = 'http://localhost:3001';

interface RuntimeConfig {
  developerDocsUrl?: unknown;
}

declare global {
  interface Window {
    __VELMORA_CONFIG__?: RuntimeConfig;
  }
}

/** The documentation address of the developer portal, from the page's run-time configuration. */
export function developerDocsUrl(): string {
  const configured = window.__VELMORA_CONFIG__?.developerDocsUrl;
  return typeof configured === 'string' && configured !== ''
    ? configured
    : DEFAULT_DEVELOPER_DOCS_URL;
}
