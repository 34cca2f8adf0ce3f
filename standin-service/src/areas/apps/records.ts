import { createHash } from 'node:crypto';
import type { ServiceContext } from '../../core/context.ts';

export const CATEGORIES = [
  'productivity',
  'human_resources',
  'it_management',
  'finance',
  'sales',
  'customer_support',
  'communication',
  'analytics',
  'security',
  'custom',
] as const;

/** The permission scopes an app may ask for. */
export const SCOPES = [
  'user.read',
  'user.write',
  'org.read',
  'org.write',
  'messaging.read',
  'messaging.write',
  'messaging.send',
  'contacts.read',
  'contacts.write',
  'files.read',
  'files.write',
  'notifications.send',
  'helpdesk.ticket.read',
  'helpdesk.ticket.write',
  'analytics.read',
] as const;

export type AppStatus = 'draft' | 'in_review' | 'published' | 'suspended' | 'deprecated';
export type SubmissionStatus =
  | 'pending'
  | 'auto_checking'
  | 'auto_passed'
  | 'auto_failed'
  | 'in_review'
  | 'approved'
  | 'rejected';

export interface AppRecord {
  id: string;
  slug: string;
  name: string;
  description: string;
  long_description: string | null;
  category: string;
  icon_url: string | null;
  homepage_url: string | null;
  support_url: string | null;
  /** Version of the published release; null until one is approved. */
  version: string | null;
  permissions: string[];
  requires_org: boolean;
  manifest: Record<string, unknown>;
  status: AppStatus;
  /** The developer organisation; null for the built-in modules. */
  developer_org_id: string | null;
  built_in: boolean;
  created_at: string;
  updated_at: string;
}

export interface VersionRecord {
  id: string;
  app_id: string;
  version: string;
  changelog: string | null;
  manifest: Record<string, unknown>;
  bundle_url: string | null;
  /** Subresource-integrity digest of the bundle ("sha256-" + base64). */
  bundle_integrity: string | null;
  is_current: boolean;
  created_at: string;
}

export interface AutoCheckResult {
  check: string;
  passed: boolean;
  detail: string;
}

export interface SubmissionRecord {
  id: string;
  app_id: string;
  version_id: string;
  org_id: string;
  status: SubmissionStatus;
  auto_check_results: AutoCheckResult[];
  reviewer_notes: string | null;
  is_first_submission: boolean;
  submitted_at: string;
  reviewed_at: string | null;
}

export interface InstallRecord {
  /** app id + ":" + org id */
  id: string;
  app_id: string;
  org_id: string;
  config: Record<string, unknown>;
  installed_by: string;
  installed_at: string;
}

export interface ReviewRecord {
  /** app id + ":" + user id: one review per user and app, replaced when written again. */
  id: string;
  app_id: string;
  org_id: string;
  user_id: string;
  rating: number;
  review_text: string | null;
  created_at: string;
  updated_at: string;
}

export interface UsageRecord {
  /** user id + ":" + app slug */
  id: string;
  user_id: string;
  app_slug: string;
  open_count: number;
  last_used: string;
}

export interface DeveloperRecord {
  /** The developer's id is its organisation's id. */
  id: string;
  org_id: string;
  contact_email: string;
  website_url: string | null;
  description: string | null;
  status: 'active' | 'suspended';
  registered_at: string;
}

export interface HostedBundle {
  /** slug + "@" + version */
  id: string;
  slug: string;
  version: string;
  integrity: string;
  size: number;
}

export const apps = (ctx: ServiceContext) =>
  ctx.store.collection<AppRecord>('apps', {
    indexes: [['status'], ['developer_org_id']],
    unique: [{ fields: ['slug'], message: 'This slug is already used by another app.' }],
  });
export const versions = (ctx: ServiceContext) =>
  ctx.store.collection<VersionRecord>('app_versions', { indexes: [['app_id', 'version']] });
export const submissions = (ctx: ServiceContext) =>
  ctx.store.collection<SubmissionRecord>('app_submissions', {
    indexes: [['app_id'], ['status']],
  });
export const installs = (ctx: ServiceContext) =>
  ctx.store.collection<InstallRecord>('app_installs', { indexes: [['org_id'], ['app_id']] });
export const reviews = (ctx: ServiceContext) =>
  ctx.store.collection<ReviewRecord>('app_reviews', { indexes: [['app_id']] });
export const usage = (ctx: ServiceContext) =>
  ctx.store.collection<UsageRecord>('app_usage', { indexes: [['user_id']] });
export const developers = (ctx: ServiceContext) =>
  ctx.store.collection<DeveloperRecord>('developers');
export const hostedBundles = (ctx: ServiceContext) =>
  ctx.store.collection<HostedBundle>('plugin_bundles');

export function integrityOf(bytes: Buffer): string {
  return `sha256-${createHash('sha256').update(bytes).digest('base64')}`;
}

export const INTEGRITY_PATTERN = /^sha256-[A-Za-z0-9+/]{43}=$/;

export function bundlePath(slug: string, version: string): string {
  return `/plugins/${encodeURIComponent(slug)}/${encodeURIComponent(version)}/bundle.js`;
}

/** Keeps a plugin bundle on this service; answers its public address and digest. */
export function hostBundle(
  ctx: ServiceContext,
  slug: string,
  version: string,
  source: string,
): { bundle_url: string; bundle_integrity: string } {
  const bytes = Buffer.from(source, 'utf8');
  const integrity = integrityOf(bytes);
  const id = `${slug}@${version}`;
  hostedBundles(ctx).put({ id, slug, version, integrity, size: bytes.length });
  ctx.store.blobs.put(`bundle:${id}`, bytes);
  return {
    bundle_url: `${ctx.settings.publicApiBase}${bundlePath(slug, version)}`,
    bundle_integrity: integrity,
  };
}

export function currentVersion(ctx: ServiceContext, appId: string): VersionRecord | undefined {
  return versions(ctx).first({ app_id: appId, is_current: true });
}

export function ratingOf(
  ctx: ServiceContext,
  appId: string,
): { avg_rating: number; review_count: number } {
  const appReviews = reviews(ctx).where({ app_id: appId });
  if (appReviews.length === 0) return { avg_rating: 0, review_count: 0 };
  const sum = appReviews.reduce((total, review) => total + review.rating, 0);
  return {
    avg_rating: Math.round((sum / appReviews.length) * 10) / 10,
    review_count: appReviews.length,
  };
}

/** The manifest a client loads: the app's own, the current version's overrides, and where its bundle is. */
export function publishedManifest(ctx: ServiceContext, app: AppRecord): Record<string, unknown> {
  const current = currentVersion(ctx, app.id);
  if (!current) return { ...app.manifest };
  const manifest: Record<string, unknown> = { ...app.manifest, ...current.manifest };
  if (current.bundle_url) manifest.bundle_url = current.bundle_url;
  if (current.bundle_integrity) manifest.bundle_integrity = current.bundle_integrity;
  return manifest;
}

export function catalogueView(ctx: ServiceContext, app: AppRecord) {
  return {
    id: app.id,
    slug: app.slug,
    name: app.name,
    description: app.description,
    long_description: app.long_description,
    category: app.category,
    icon_url: app.icon_url,
    homepage_url: app.homepage_url,
    support_url: app.support_url,
    version: app.version,
    permissions: app.permissions,
    requires_org: app.requires_org,
    status: app.status,
    built_in: app.built_in,
    developer_org_id: app.developer_org_id,
    install_count: installs(ctx).count({ app_id: app.id }),
    ...ratingOf(ctx, app.id),
    created_at: app.created_at,
    updated_at: app.updated_at,
  };
}

export function installedView(ctx: ServiceContext, app: AppRecord, install: InstallRecord) {
  return {
    ...catalogueView(ctx, app),
    manifest: publishedManifest(ctx, app),
    org_id: install.org_id,
    config: install.config,
    installed_at: install.installed_at,
    installed_by: install.installed_by,
  };
}

export function developerAppView(ctx: ServiceContext, app: AppRecord) {
  return { ...catalogueView(ctx, app), manifest: app.manifest };
}
