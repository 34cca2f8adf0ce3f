import type { RestClient } from '../../api/restClient';

/** Permission scopes an app may request, with the REST client methods each one allows. */
export const SCOPE_METHODS: Readonly<Record<string, readonly string[]>> = {
  'user.read': ['getMe', 'getUser', 'searchUsers'],
  'user.write': ['updateMe'],
  'org.read': ['getOrg', 'listOrgMembers'],
  'org.write': ['updateOrg'],
  'messaging.read': ['listConversations', 'getMessages'],
  'messaging.write': ['sendMessage', 'createConversation'],
  'messaging.send': ['sendMessage'],
  'contacts.read': ['listContacts', 'searchContacts'],
  'contacts.write': ['addContact', 'removeContact'],
  'files.read': ['listFiles'],
  'files.write': ['uploadFile'],
  'notifications.send': ['sendNotification'],
  'helpdesk.ticket.read': ['listTickets', 'getTicket'],
  'helpdesk.ticket.write': ['createTicket', 'updateTicket'],
  'analytics.read': ['getAnalytics'],
};

export const PLUGIN_SCOPES = Object.keys(SCOPE_METHODS);

export function permissionDeniedText(method: string): string {
  const scopes = PLUGIN_SCOPES.filter((scope) => SCOPE_METHODS[scope]?.includes(method));
  const named = scopes.length > 0 ? scopes.join(', ') : 'unknown';
  return `Permission denied: method '${method}' requires one of [${named}] — not granted for this app`;
}

export type ScopedApi = Readonly<Record<string, (...args: unknown[]) => Promise<unknown>>>;

type Callable = (...args: unknown[]) => Promise<unknown>;

/**
 * The part of the REST client one plugin may use: exactly the methods of its scopes, each
 * calling the client with the user's own rights. Everything else - other methods, the token,
 * the token operations - answers every call with the permission error, before any request.
 */
export function createScopedApi(client: RestClient, permissions: readonly string[]): ScopedApi {
  const allowed = new Set(permissions.flatMap((scope) => SCOPE_METHODS[scope] ?? []));
  const methods = Object.create(null) as Record<string, Callable>;
  for (const name of allowed) {
    const method: unknown = (client as unknown as Record<string, unknown>)[name];
    // Methods of a scope the REST client does not have stay unavailable.
    if (typeof method !== 'function') continue;
    const call = method as Callable;
    methods[name] = (...args: unknown[]) => call.apply(client, args);
  }
  Object.freeze(methods);
  const refuse =
    (name: string): Callable =>
    () =>
      Promise.reject(new Error(permissionDeniedText(name)));

  return new Proxy(methods, {
    get(target, key) {
      // Not a thenable: awaiting the view itself must not hang on a refused "then".
      if (typeof key !== 'string' || key === 'then') return undefined;
      return Object.hasOwn(target, key) ? target[key] : refuse(key);
    },
    has: (target, key) => typeof key === 'string' && Object.hasOwn(target, key),
    set: () => false,
    defineProperty: () => false,
    deleteProperty: () => false,
  });
}
