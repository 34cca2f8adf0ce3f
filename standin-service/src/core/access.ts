import type { FastifyRequest } from 'fastify';
import { badRequest, forbidden, notFound } from './errors.ts';

/**
 * What a route under an organisation needs of its caller: membership, the organisation's admin
 * role, or a permission key (module.area.action), which an admin holds without being given it.
 */
export type OrgNeed = 'member' | 'admin' | (string & {});

export type OrgSource = 'params' | 'query' | 'body' | ((request: FastifyRequest) => string);

export interface OrgRouteAccess {
  need: OrgNeed;
  /**
   * Where the organisation id is: the `orgId` path parameter (default), `org_id` in the query or
   * body, or what a function finds from the request (the organisation owning a record).
   */
  from?: OrgSource;
  /** A path parameter naming a user who may act on themself with membership alone (leaving, own permissions). */
  orSelf?: string;
}

export interface Membership {
  org_id: string;
  user_id: string;
  role: 'admin' | 'member';
}

/** How the guard learns about organisations; the organisations area provides it. */
export interface OrgDirectory {
  exists(orgId: string): boolean;
  membership(orgId: string, userId: string): Membership | undefined;
  /** Whether a member who is not an admin holds the permission (through roles or directly). */
  grants(membership: Membership, permission: string): boolean;
  /** Whether a permission key is in the catalogue (checked when routes are registered). */
  knows(permission: string): boolean;
}

declare module 'fastify' {
  interface FastifyContextConfig {
    /** The route belongs to an organisation; the guard checks the caller before the handler runs. */
    org?: OrgRouteAccess;
  }
  interface FastifyRequest {
    membership: Membership | null;
  }
}

/** Route options of a route under an organisation. */
export function inOrg(
  need: OrgNeed,
  options: Omit<OrgRouteAccess, 'need'> = {},
): { config: { org: OrgRouteAccess } } {
  return { config: { org: { need, ...options } } };
}

/** The caller's membership on a guarded route. */
export function currentMembership(request: FastifyRequest): Membership {
  if (!request.membership) throw new Error(`${request.url} is not guarded by an organisation.`);
  return request.membership;
}

/** A path that names an organisation must declare who may use it. */
export const ORG_PARAMETER = /(^|\/):orgId(\/|$)/;

const refusedDirectory: OrgDirectory = {
  exists: () => false,
  membership: () => undefined,
  grants: () => false,
  knows: () => false,
};

/** The one place that decides whether a user may act in an organisation. */
export class OrgAccess {
  private directory: OrgDirectory = refusedDirectory;

  use(directory: OrgDirectory): void {
    this.directory = directory;
  }

  knows(permission: string): boolean {
    return this.directory.knows(permission);
  }

  /** The user's membership when it satisfies `need`; 404 for an unknown organisation, 403 otherwise. */
  require(orgId: string, userId: string, need: OrgNeed): Membership {
    if (!this.directory.exists(orgId)) throw notFound('No organization has this id.');
    const membership = this.directory.membership(orgId, userId);
    if (!membership) throw forbidden('You are not a member of this organization.');
    if (need === 'member' || membership.role === 'admin') return membership;
    if (need === 'admin') throw forbidden('Only organization admins can do this.');
    if (!this.directory.grants(membership, need)) {
      throw forbidden(`You need the "${need}" permission for this.`);
    }
    return membership;
  }

  /** Whether the user holds `need` in the organisation, without throwing. */
  allows(orgId: string, userId: string, need: OrgNeed): boolean {
    try {
      this.require(orgId, userId, need);
      return true;
    } catch {
      return false;
    }
  }

  /** Runs the route's declared check against the request. */
  check(request: FastifyRequest, userId: string, access: OrgRouteAccess): Membership {
    const orgId = orgIdOf(request, access.from ?? 'params');
    const params = (request.params ?? {}) as Record<string, string | undefined>;
    const self = access.orSelf !== undefined && params[access.orSelf] === userId;
    return this.require(orgId, userId, self ? 'member' : access.need);
  }
}

function orgIdOf(request: FastifyRequest, from: OrgSource): string {
  if (typeof from === 'function') return from(request);
  if (from === 'params') {
    const value = (request.params as Record<string, unknown> | undefined)?.orgId;
    if (typeof value !== 'string' || !value) throw notFound('No organization has this id.');
    return value;
  }
  const source = (from === 'query' ? request.query : request.body) as
    Record<string, unknown> | undefined;
  const value = source?.org_id;
  const where = from === 'query' ? 'query' : 'request body';
  if (value === undefined || value === null || value === '') {
    throw badRequest(`The field "org_id" is required${from === 'query' ? ' in the query' : ''}.`);
  }
  if (typeof value !== 'string')
    throw badRequest(`The field "org_id" in the ${where} must be text.`);
  return value.trim();
}
