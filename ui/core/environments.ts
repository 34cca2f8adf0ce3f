/**
 * Service base addresses of each build environment. Pure data and helpers, shared by the
 * interface and by the build configuration (which validates the build settings with them).
 */

export const ENVIRONMENT_NAMES = ['local', 'production'] as const;
export type EnvironmentName = (typeof ENVIRONMENT_NAMES)[number];

/** Base addresses end without a slash; every path appended to them begins with "/". */
export interface Environment {
  apiBase: string;
  wsBase: string;
  mediaBase: string;
  presenceBase: string;
  remoteBase: string;
  posBase: string;
  vfdBase: string;
}

export const DEFAULT_ENVIRONMENT_NAME: EnvironmentName = 'production';
export const DEFAULT_PRODUCTION_HOST = 'api.velmora.example';

const LOCAL_ENVIRONMENT: Readonly<Environment> = Object.freeze({
  apiBase: 'http://localhost:8080/api/v1',
  wsBase: 'ws://localhost:18081/ws',
  mediaBase: 'http://localhost:8084/api/v1/media',
  presenceBase: 'http://localhost:8086/api/v1/presence',
  remoteBase: 'http://localhost:8088/api/v1/remote',
  posBase: 'http://localhost:8089',
  vfdBase: 'http://localhost:8105/api/v1/vfd',
});

// A DNS name (or IPv4 address) with an optional port: nothing that could smuggle a scheme, path,
// credentials or query into the addresses built from it.
const HOST_LABEL = '[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?';
const HOST_PATTERN = new RegExp(`^(${HOST_LABEL}(?:\\.${HOST_LABEL})*)(?::(\\d{1,5}))?$`, 'i');

/** Checks the production service host build setting; throws with a readable message. */
export function validateProductionHost(host: string): string {
  const trimmed = host.trim();
  const match = HOST_PATTERN.exec(trimmed);
  const hostname = match?.[1] ?? '';
  const port = match?.[2] === undefined ? undefined : Number(match[2]);
  if (!match || hostname.length > 253 || (port !== undefined && (port < 1 || port > 65535))) {
    throw new Error(
      `Invalid production service host "${host}": expected a host name with an optional port, ` +
        'such as "api.velmora.example" or "api.velmora.example:8443"',
    );
  }
  return trimmed.toLowerCase();
}

export function productionEnvironment(host: string): Environment {
  const validHost = validateProductionHost(host);
  const https = `https://${validHost}`;
  return {
    apiBase: `${https}/api/v1`,
    wsBase: `wss://${validHost}/ws`,
    mediaBase: `${https}/api/v1/media`,
    presenceBase: `${https}/api/v1/presence`,
    remoteBase: `${https}/api/v1/remote`,
    posBase: `${https}/api/v1/pos`,
    vfdBase: `${https}/api/v1/vfd`,
  };
}

export function isEnvironmentName(name: string): name is EnvironmentName {
  return (ENVIRONMENT_NAMES as readonly string[]).includes(name);
}

/** The environment a build setting names; a name that is not in the table selects `local`. */
export function resolveEnvironmentName(name: string | undefined): EnvironmentName {
  if (name === undefined || name === '') return DEFAULT_ENVIRONMENT_NAME;
  return isEnvironmentName(name) ? name : 'local';
}

export function selectEnvironment(name: string | undefined, productionHost: string): Environment {
  return resolveEnvironmentName(name) === 'production'
    ? productionEnvironment(productionHost)
    : { ...LOCAL_ENVIRONMENT };
}
