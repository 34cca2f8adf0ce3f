import { ApiError } from '../../core/api/restClient';
import { authStore } from '../../core/auth/authStore';
import { environment } from '../../core/env';

export { ApiError };

export interface ModuleRequestOptions {
  method?: string;
  /** JSON text. */
  body?: string;
  headers?: Record<string, string>;
}

/** Turns a failed answer's body (parsed JSON, or `{ error: statusText }`) into the error text. */
export type ErrorRule = (body: unknown, status: number) => string;

type Fields = Record<string, unknown>;

const isObject = (value: unknown): value is Fields => typeof value === 'object' && value !== null;

/** A non-empty text field of an answer body, else undefined. */
function textField(body: unknown, key: string): string | undefined {
  if (!isObject(body)) return undefined;
  const value = body[key];
  return typeof value === 'string' && value !== '' ? value : undefined;
}

const statusText = (status: number): string => `HTTP ${String(status)}`;

/** An object `detail`: its `error`, else its `message`, else the object as JSON text. */
function objectDetail(detail: Fields): string {
  return textField(detail, 'error') ?? textField(detail, 'message') ?? JSON.stringify(detail);
}

/** The rules by which each module service's failures are read. */
export const errorRules = {
  /** `error`, else "HTTP {status}" (point of sale, Sanarel). */
  errorFirst: (body, status) => textField(body, 'error') ?? statusText(status),
  /** `detail`, else `error`, else "HTTP {status}" (HR, payroll, fleet). */
  detailFirst: (body, status) => {
    const detail = isObject(body) ? body.detail : undefined;
    if (isObject(detail)) return objectDetail(detail);
    return textField(body, 'detail') ?? textField(body, 'error') ?? statusText(status);
  },
  /** An object `detail` first; otherwise `error`, else `detail`, else "HTTP {status}" (VFD). */
  receiptScanner: (body, status) => {
    const detail = isObject(body) ? body.detail : undefined;
    if (isObject(detail)) return objectDetail(detail);
    return textField(body, 'error') ?? textField(body, 'detail') ?? statusText(status);
  },
} satisfies Record<string, ErrorRule>;

export const UNREADABLE_ANSWER =
  'The service sent an answer that could not be read. Please try again later.';

export interface ModuleClientConfig {
  /** The service's base address up to and including "/orgs". */
  base: string;
  errorMessage: ErrorRule;
  /** The bearer token at the moment a request is built; the signed-in user's by default. */
  token?: () => string | null;
}

export type QueryFilters = Record<string, string | number | boolean | null | undefined>;

export interface ModuleClient {
  readonly base: string;
  /**
   * One call to `base/{orgId}{path}`. Resolves the parsed JSON answer, or undefined when the
   * service answers 2xx with no body; rejects with an `ApiError` carrying the service's message.
   */
  request: <T>(
    orgId: string,
    path: string,
    options?: ModuleRequestOptions,
  ) => Promise<T | undefined>;
  get: <T>(orgId: string, path: string) => Promise<T | undefined>;
  post: <T>(orgId: string, path: string, body?: unknown) => Promise<T | undefined>;
  put: <T>(orgId: string, path: string, body?: unknown) => Promise<T | undefined>;
  patch: <T>(orgId: string, path: string, body?: unknown) => Promise<T | undefined>;
  delete: <T>(orgId: string, path: string) => Promise<T | undefined>;
}

const signedInToken = (): string | null => authStore.getState().token;

async function readFailure(response: Response, rule: ErrorRule): Promise<ApiError> {
  let body: unknown;
  try {
    body = JSON.parse(await response.text());
  } catch {
    body = { error: response.statusText };
  }
  return new ApiError(rule(body, response.status), response.status);
}

async function readSuccess(response: Response): Promise<unknown> {
  const text = await response.text();
  if (text.trim() === '') return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    console.error('[Modules] Answer is not JSON:', response.status, response.url.split('?')[0]);
    throw new Error(UNREADABLE_ANSWER);
  }
}

function checkedOrgId(orgId: string): string {
  if (orgId.trim() === '') throw new Error('Choose an organization first.');
  return encodeURIComponent(orgId);
}

function checkedPath(path: string): string {
  if (path !== '' && !path.startsWith('/') && !path.startsWith('?')) {
    throw new Error(`A module path must start with "/": ${path}`);
  }
  return path;
}

/**
 * A module service's REST client. Unlike the main client, a 401 is an ordinary failure (the
 * session is left alone) and a 2xx answer with no body resolves undefined.
 */
export function createModuleClient(config: ModuleClientConfig): ModuleClient {
  const token = config.token ?? signedInToken;

  const request = async <T>(
    orgId: string,
    path: string,
    options: ModuleRequestOptions = {},
  ): Promise<T | undefined> => {
    const url = `${config.base}/${checkedOrgId(orgId)}${checkedPath(path)}`;
    const bearer = token();
    const headers: Record<string, string> = {
      'Content-Type': 'application/json',
      ...(bearer === null || bearer === '' ? {} : { Authorization: `Bearer ${bearer}` }),
      ...options.headers,
    };
    const response = await fetch(url, {
      method: options.method ?? 'GET',
      headers,
      ...(options.body === undefined ? {} : { body: options.body }),
    });
    if (!response.ok) throw await readFailure(response, config.errorMessage);
    return (await readSuccess(response)) as T | undefined;
  };

  const withBody =
    (method: string) =>
    <T>(orgId: string, path: string, body?: unknown) =>
      request<T>(orgId, path, {
        method,
        ...(body === undefined ? {} : { body: JSON.stringify(body) }),
      });

  return {
    base: config.base,
    request,
    get: (orgId, path) => request(orgId, path),
    post: withBody('POST'),
    put: withBody('PUT'),
    patch: withBody('PATCH'),
    delete: (orgId, path) => request(orgId, path, { method: 'DELETE' }),
  };
}

/**
 * "?a=1&b=x" from a filter object, in its key order, each value URL-encoded. Undefined values are
 * always left out; with `dropEmpty`, null and empty text too. No values, no "?".
 */
export function queryString(filters: QueryFilters, options: { dropEmpty?: boolean } = {}): string {
  const parts: string[] = [];
  for (const [key, value] of Object.entries(filters)) {
    if (value === undefined) continue;
    if (options.dropEmpty === true && (value === null || value === '')) continue;
    parts.push(`${encodeURIComponent(key)}=${encodeURIComponent(String(value))}`);
  }
  return parts.length === 0 ? '' : `?${parts.join('&')}`;
}

/** A path whose inserted values are URL-encoded: pathOf`/products/${id}`. */
export function pathOf(strings: TemplateStringsArray, ...values: (string | number)[]): string {
  return strings.reduce(
    (path, piece, index) =>
      index === 0 ? piece : `${path}${encodeURIComponent(String(values[index - 1]))}${piece}`,
    '',
  );
}

/** A helpdesk path for the main REST client: "/helpdesk/orgs/{orgId}" + path. */
export function helpdeskPath(orgId: string, path = ''): string {
  return `/helpdesk/orgs/${checkedOrgId(orgId)}${checkedPath(path)}`;
}

const moduleClient = (base: string, errorMessage: ErrorRule) =>
  createModuleClient({ base, errorMessage });

export const posClient = moduleClient(`${environment.posBase}/orgs`, errorRules.errorFirst);
export const vfdClient = moduleClient(`${environment.vfdBase}/orgs`, errorRules.receiptScanner);
export const hrClient = moduleClient(`${environment.apiBase}/hr/orgs`, errorRules.detailFirst);
export const payrollClient = moduleClient(
  `${environment.apiBase}/payroll/orgs`,
  errorRules.detailFirst,
);
export const fleetClient = moduleClient(
  `${environment.apiBase}/fleet/orgs`,
  errorRules.detailFirst,
);
export const sanarelClient = moduleClient(
  `${environment.apiBase}/sanarel/orgs`,
  errorRules.errorFirst,
);
export const smsClient = moduleClient(`${environment.apiBase}/sms/orgs`, errorRules.errorFirst);
export const contractsClient = moduleClient(
  `${environment.apiBase}/contracts/orgs`,
  errorRules.errorFirst,
);
