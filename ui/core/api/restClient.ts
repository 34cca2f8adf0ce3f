import { buildQuery, omitBlank } from './query';
import type {
  AppSearchFilters,
  AppUsageEntry,
  AttachmentDescriptor,
  InstalledApp,
  LoginAnswer,
  OrgMember,
  Organization,
  Permission,
  PermissionGroup,
  Role,
  ServiceRecord,
  TokenAnswer,
  UserRecord,
} from './types';

export interface RequestOptions {
  method?: string;
  /** JSON text. */
  body?: string;
  headers?: Record<string, string>;
  /**
   * Leaves the session alone when this request answers 401. Only for requests whose 401 means
   * "wrong password" rather than "session over" (confirming the password before fingerprint
   * enrolment); every ordinary call leaves it unset.
   */
  keepSessionOn401?: boolean;
}

/** A request the service answered with a status outside 2xx. */
export class ApiError extends Error {
  readonly status: number;

  constructor(message: string, status: number) {
    super(message);
    this.name = 'ApiError';
    this.status = status;
  }
}

/** The service answered 2xx with something other than what the call reads. */
export class UnexpectedAnswerError extends Error {
  constructor(path: string) {
    super('The service sent an answer this screen cannot read. Please try again later.');
    this.name = 'UnexpectedAnswerError';
    console.error('[API] Unexpected answer shape from', path.split('?')[0]);
  }
}

export interface RestClientBases {
  apiBase: string;
  remoteBase: string;
  mediaBase: string;
}

/** Login by the sign-in form sends `username`; fingerprint enrolment sends `identifier`. */
export type LoginName = { username: string } | { identifier: string };

export type LoginCredentials = LoginName & { password: string; device_id: string };

const json = (body: unknown): string => JSON.stringify(body);

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null;
}

async function errorFromAnswer(response: Response, fallbackPrefix = ''): Promise<ApiError> {
  let body: unknown;
  try {
    body = JSON.parse(await response.text());
  } catch {
    body = { error: response.statusText };
  }
  const text = isObject(body) ? body.error : undefined;
  const message =
    typeof text === 'string' && text !== ''
      ? text
      : `${fallbackPrefix}HTTP ${String(response.status)}`;
  return new ApiError(message, response.status);
}

function isEmptyAnswer(response: Response): boolean {
  return response.status === 204 || response.headers.get('Content-Length') === '0';
}

/**
 * The window's client of the main Velmora API: holds the bearer token, applies one contract for
 * answers and errors, and ends the session (through the installed hook) on any 401.
 */
export class RestClient {
  token: string | null = null;
  onAuthExpired: (() => void) | null = null;
  readonly apiBase: string;
  readonly remoteBase: string;
  readonly mediaBase: string;

  constructor(bases: RestClientBases) {
    this.apiBase = bases.apiBase;
    this.remoteBase = bases.remoteBase;
    this.mediaBase = bases.mediaBase;
  }

  setToken(token: string): void {
    this.token = token;
  }

  clearToken(): void {
    this.token = null;
  }

  setOnAuthExpired(callback: (() => void) | null): void {
    this.onAuthExpired = callback;
  }

  private headersFor(options: RequestOptions): Headers {
    const headers = new Headers({ 'Content-Type': 'application/json' });
    for (const [name, value] of Object.entries(options.headers ?? {})) headers.set(name, value);
    if (this.token !== null) headers.set('Authorization', `Bearer ${this.token}`);
    return headers;
  }

  private send(base: string, path: string, options: RequestOptions): Promise<Response> {
    return fetch(`${base}${path}`, {
      method: options.method ?? 'GET',
      headers: this.headersFor(options),
      ...(options.body === undefined ? {} : { body: options.body }),
    });
  }

  /** One main-API call: the parsed JSON answer, `{}` for an empty answer, or a thrown `ApiError`. */
  async request<T = unknown>(path: string, options: RequestOptions = {}): Promise<T> {
    const response = await this.send(this.apiBase, path, options);
    if (!response.ok) {
      if (response.status === 401 && this.onAuthExpired && !options.keepSessionOn401) {
        this.onAuthExpired();
      }
      throw await errorFromAnswer(response);
    }
    if (isEmptyAnswer(response)) return {} as T;
    return JSON.parse(await response.text()) as T;
  }

  /**
   * A call whose answer is a list of records. Any other shape (an object, null, a list of
   * scalars) is an error the calling screen shows, instead of a crash when it is read later.
   */
  async requestList<T>(
    path: string,
    options: RequestOptions = {},
    isItem: (item: unknown) => boolean = isObject,
  ): Promise<T[]> {
    const answer = await this.request(path, options);
    if (!Array.isArray(answer) || !answer.every(isItem)) {
      throw new UnexpectedAnswerError(path);
    }
    return answer as T[];
  }

  /** A call to the remote support service: no session hook, and every success must be JSON. */
  async remoteRequest<T = unknown>(path: string, options: RequestOptions = {}): Promise<T> {
    const response = await this.send(this.remoteBase, path, options);
    if (!response.ok) throw await errorFromAnswer(response);
    return JSON.parse(await response.text()) as T;
  }

  // ---- Media service ----

  /** Stores a file with the media service (multipart, part "file"); answers its descriptor. */
  async uploadFile(file: File): Promise<AttachmentDescriptor> {
    const form = new FormData();
    form.append('file', file, file.name);
    // No Content-Type: the browser writes the multipart boundary itself.
    const headers: Record<string, string> =
      this.token === null ? {} : { Authorization: `Bearer ${this.token}` };
    const response = await fetch(`${this.mediaBase}/upload`, {
      method: 'POST',
      headers,
      body: form,
    });
    if (!response.ok) {
      if (response.status === 401 && this.onAuthExpired) this.onAuthExpired();
      throw await errorFromAnswer(response, 'Upload failed: ');
    }
    return JSON.parse(await response.text()) as AttachmentDescriptor;
  }

  /** The address a stored file is downloaded from (it needs the bearer header). */
  getDownloadUrl(attachmentId: string): string {
    return `${this.mediaBase}/${attachmentId}`;
  }

  /** Whether an address is one of this client's media-service files. */
  isMediaUrl(url: string): boolean {
    return url.startsWith(`${this.mediaBase}/`);
  }

  /**
   * The bytes behind an image address. Media-service files get the bearer header; any other
   * address is fetched without it, so the token never leaves for a foreign host.
   */
  async fetchImage(url: string): Promise<Blob> {
    const headers: Record<string, string> =
      this.token !== null && this.isMediaUrl(url) ? { Authorization: `Bearer ${this.token}` } : {};
    const response = await fetch(url, { headers, credentials: 'omit' });
    if (!response.ok) throw new ApiError(`HTTP ${String(response.status)}`, response.status);
    return response.blob();
  }

  /** A new token for the session, or null (signed out, refused, or unreachable). */
  async refreshToken(): Promise<TokenAnswer | null> {
    if (this.token === null) return null;
    try {
      const answer = await this.request<Partial<TokenAnswer>>('/auth/refresh', { method: 'POST' });
      return typeof answer.token === 'string' && answer.token !== ''
        ? { token: answer.token }
        : null;
    } catch {
      return null;
    }
  }

  // ---- Authentication ----

  register(body: {
    username: string;
    display_name: string;
    email: string;
    password: string;
    device_id: string;
  }): Promise<unknown> {
    return this.request('/auth/register', { method: 'POST', body: json(body) });
  }

  verifyAccount(email: string, otp: string): Promise<unknown> {
    return this.request('/auth/verify-account', { method: 'POST', body: json({ email, otp }) });
  }

  resendOtp(
    email: string,
    purpose: 'account_verification' | 'password_recovery',
  ): Promise<unknown> {
    return this.request('/auth/resend-otp', { method: 'POST', body: json({ email, purpose }) });
  }

  login(
    credentials: LoginCredentials,
    options: Pick<RequestOptions, 'keepSessionOn401'> = {},
  ): Promise<LoginAnswer> {
    return this.request('/auth/login', { ...options, method: 'POST', body: json(credentials) });
  }

  forgotPassword(email: string): Promise<unknown> {
    return this.request('/auth/forgot-password', { method: 'POST', body: json({ email }) });
  }

  resetPassword(email: string, otp: string, newPassword: string): Promise<unknown> {
    return this.request('/auth/reset-password', {
      method: 'POST',
      body: json({ email, otp, new_password: newPassword }),
    });
  }

  // ---- Users ----

  getMe(): Promise<UserRecord> {
    return this.request('/users/me');
  }

  updateMe(changes: {
    display_name?: string;
    avatar_url?: string | null;
    status_text?: string | null;
  }): Promise<UserRecord> {
    return this.request('/users/me', { method: 'PUT', body: json(changes) });
  }

  changeEmail(newEmail: string): Promise<unknown> {
    return this.request('/users/me/change-email', {
      method: 'POST',
      body: json({ new_email: newEmail }),
    });
  }

  confirmEmail(otp: string): Promise<UserRecord> {
    return this.request('/users/me/confirm-email', { method: 'POST', body: json({ otp }) });
  }

  getUser(userId: string): Promise<UserRecord> {
    return this.request(`/users/${userId}`);
  }

  searchUsers(text: string): Promise<UserRecord[]> {
    return this.requestList(`/users/search?q=${encodeURIComponent(text)}`);
  }

  // ---- Organisations and members ----

  createOrg(name: string, slug: string): Promise<Organization> {
    return this.request('/orgs', { method: 'POST', body: json({ name, slug }) });
  }

  listOrgs(): Promise<Organization[]> {
    return this.requestList('/orgs');
  }

  getOrg(orgId: string): Promise<Organization> {
    return this.request(`/orgs/${orgId}`);
  }

  updateOrg(orgId: string, name: string): Promise<unknown> {
    return this.request(`/orgs/${orgId}`, { method: 'PUT', body: json({ name }) });
  }

  listOrgMembers(orgId: string): Promise<OrgMember[]> {
    return this.requestList(`/orgs/${orgId}/members`);
  }

  addOrgMember(orgId: string, userId: string, role: string): Promise<unknown> {
    return this.request(`/orgs/${orgId}/members`, {
      method: 'POST',
      body: json({ user_id: userId, role }),
    });
  }

  updateOrgMemberRole(orgId: string, userId: string, role: string): Promise<unknown> {
    return this.request(`/orgs/${orgId}/members/${userId}/role`, {
      method: 'PUT',
      body: json({ role }),
    });
  }

  removeOrgMember(orgId: string, userId: string): Promise<unknown> {
    return this.request(`/orgs/${orgId}/members/${userId}`, { method: 'DELETE' });
  }

  // ---- Permissions and roles ----

  listOrgPermissions(orgId: string): Promise<PermissionGroup[]> {
    return this.requestList(`/orgs/${orgId}/permissions`);
  }

  listMemberPermissions(orgId: string, userId: string): Promise<Permission[]> {
    return this.requestList(`/orgs/${orgId}/members/${userId}/permissions`);
  }

  updateMemberPermissions(
    orgId: string,
    userId: string,
    permissionIds: string[],
  ): Promise<unknown> {
    return this.request(`/orgs/${orgId}/members/${userId}/permissions`, {
      method: 'PUT',
      body: json({ permission_ids: permissionIds }),
    });
  }

  listRoles(orgId: string): Promise<Role[]> {
    return this.requestList(`/orgs/${orgId}/roles`);
  }

  createRole(orgId: string, name: string, description?: string): Promise<Role> {
    return this.request(`/orgs/${orgId}/roles`, {
      method: 'POST',
      body: json({ name, description: omitBlank(description) }),
    });
  }

  getRole(orgId: string, roleId: string): Promise<Role> {
    return this.request(`/orgs/${orgId}/roles/${roleId}`);
  }

  updateRole(
    orgId: string,
    roleId: string,
    changes: { name?: string; description?: string },
  ): Promise<unknown> {
    return this.request(`/orgs/${orgId}/roles/${roleId}`, {
      method: 'PUT',
      body: json({ name: omitBlank(changes.name), description: omitBlank(changes.description) }),
    });
  }

  deleteRole(orgId: string, roleId: string): Promise<unknown> {
    return this.request(`/orgs/${orgId}/roles/${roleId}`, { method: 'DELETE' });
  }

  getRolePermissions(orgId: string, roleId: string): Promise<Permission[]> {
    // Entries with an id, or bare ids.
    return this.requestList(
      `/orgs/${orgId}/roles/${roleId}/permissions`,
      {},
      (item) => isObject(item) || typeof item === 'string',
    );
  }

  updateRolePermissions(orgId: string, roleId: string, permissionIds: string[]): Promise<unknown> {
    return this.request(`/orgs/${orgId}/roles/${roleId}/permissions`, {
      method: 'PUT',
      body: json({ permission_ids: permissionIds }),
    });
  }

  getMemberRoles(orgId: string, userId: string): Promise<Role[]> {
    return this.requestList(`/orgs/${orgId}/members/${userId}/roles`);
  }

  updateMemberRoles(orgId: string, userId: string, roleIds: string[]): Promise<unknown> {
    return this.request(`/orgs/${orgId}/members/${userId}/roles`, {
      method: 'PUT',
      body: json({ role_ids: roleIds }),
    });
  }

  // ---- App catalogue and usage ----

  searchApps(filters: AppSearchFilters = {}): Promise<ServiceRecord> {
    // A page or page size of 0 counts as not set.
    const query = buildQuery([
      ['q', filters.q],
      ['category', filters.category],
      ['page', filters.page || undefined],
      ['per_page', filters.per_page || undefined],
    ]);
    return this.request(`/apps${query}`);
  }

  getApp(appId: string): Promise<ServiceRecord> {
    return this.request(`/apps/${appId}`);
  }

  installApp(appId: string, orgId: string, config?: Record<string, unknown>): Promise<unknown> {
    return this.request(`/apps/${appId}/install`, {
      method: 'POST',
      body: json({ org_id: orgId, config }),
    });
  }

  uninstallApp(appId: string, orgId: string): Promise<unknown> {
    return this.request(`/apps/${appId}/uninstall/${orgId}`, { method: 'DELETE' });
  }

  listOrgApps(orgId: string): Promise<InstalledApp[]> {
    return this.requestList(`/orgs/${orgId}/apps`);
  }

  submitAppReview(
    appId: string,
    orgId: string,
    rating: number,
    reviewText?: string,
  ): Promise<unknown> {
    return this.request(`/apps/${appId}/reviews`, {
      method: 'POST',
      body: json({ org_id: orgId, rating, review_text: omitBlank(reviewText) }),
    });
  }

  getAppReviews(appId: string): Promise<ServiceRecord[]> {
    return this.requestList(`/apps/${appId}/reviews`);
  }

  listAppUsage(): Promise<AppUsageEntry[]> {
    return this.requestList('/app-usage');
  }

  trackAppUsage(appSlug: string): Promise<unknown> {
    return this.request('/app-usage', { method: 'POST', body: json({ app_slug: appSlug }) });
  }

  // ---- Developer portal ----

  registerDeveloperOrg(details: {
    org_id: string;
    contact_email: string;
    website_url?: string;
    description?: string;
  }): Promise<ServiceRecord> {
    return this.request('/developer/register', {
      method: 'POST',
      body: json({
        org_id: details.org_id,
        contact_email: details.contact_email,
        website_url: omitBlank(details.website_url),
        description: omitBlank(details.description),
      }),
    });
  }

  getDeveloperProfile(orgId: string): Promise<ServiceRecord> {
    return this.request(`/developer/profile?org_id=${orgId}`);
  }

  updateDeveloperProfile(orgId: string, changes: ServiceRecord): Promise<unknown> {
    return this.request('/developer/profile', {
      method: 'PUT',
      body: json({ org_id: orgId, ...changes }),
    });
  }

  createDeveloperApp(orgId: string, fields: ServiceRecord): Promise<ServiceRecord> {
    return this.request('/developer/apps', {
      method: 'POST',
      body: json({ org_id: orgId, ...fields }),
    });
  }

  listDeveloperApps(orgId: string): Promise<ServiceRecord[]> {
    return this.requestList(`/developer/apps?org_id=${orgId}`);
  }

  getDeveloperApp(appId: string, orgId: string): Promise<ServiceRecord> {
    return this.request(`/developer/apps/${appId}?org_id=${orgId}`);
  }

  /** Fields set to null are sent as null, which clears them. */
  updateDeveloperApp(appId: string, orgId: string, fields: ServiceRecord): Promise<unknown> {
    return this.request(`/developer/apps/${appId}`, {
      method: 'PUT',
      body: json({ ...fields, org_id: orgId }),
    });
  }

  deprecateDeveloperApp(appId: string, orgId: string): Promise<unknown> {
    return this.request(`/developer/apps/${appId}?org_id=${orgId}`, { method: 'DELETE' });
  }

  createAppVersion(
    appId: string,
    version: { version: string; changelog: string; manifest: unknown; bundle_url: string },
  ): Promise<ServiceRecord> {
    return this.request(`/developer/apps/${appId}/versions`, {
      method: 'POST',
      body: json({
        version: version.version,
        changelog: version.changelog,
        manifest: version.manifest,
        bundle_url: version.bundle_url,
      }),
    });
  }

  submitAppForReview(appId: string, orgId: string, versionId: string): Promise<unknown> {
    return this.request(`/developer/apps/${appId}/submit`, {
      method: 'POST',
      body: json({ org_id: orgId, version_id: versionId }),
    });
  }

  // ---- Platform administration ----

  listAllApps(): Promise<ServiceRecord[]> {
    return this.requestList('/admin/apps');
  }

  suspendApp(appId: string): Promise<unknown> {
    return this.request(`/admin/apps/${appId}/suspend`, { method: 'POST' });
  }

  unsuspendApp(appId: string): Promise<unknown> {
    return this.request(`/admin/apps/${appId}/unsuspend`, { method: 'POST' });
  }

  listAllDevelopers(): Promise<ServiceRecord[]> {
    return this.requestList('/admin/developers');
  }

  suspendDeveloper(developerId: string): Promise<unknown> {
    return this.request(`/admin/developers/${developerId}/suspend`, { method: 'POST' });
  }

  unsuspendDeveloper(developerId: string): Promise<unknown> {
    return this.request(`/admin/developers/${developerId}/unsuspend`, { method: 'POST' });
  }

  listAdminSubmissions(): Promise<ServiceRecord[]> {
    return this.requestList('/admin/submissions');
  }

  approveSubmission(submissionId: string): Promise<unknown> {
    return this.request(`/admin/submissions/${submissionId}/approve`, { method: 'POST' });
  }

  rejectSubmission(submissionId: string, notes: string): Promise<unknown> {
    return this.request(`/admin/submissions/${submissionId}/reject`, {
      method: 'POST',
      body: json({ notes }),
    });
  }

  // ---- Analytics ----

  getOrgDashboard(orgId: string, from: string, to: string): Promise<ServiceRecord> {
    return this.request(`/analytics/orgs/${orgId}/dashboard?from=${from}&to=${to}`);
  }

  trackAnalyticsEvent(orgId: string, eventType: string, metadata: unknown): Promise<unknown> {
    return this.request('/analytics/track', {
      method: 'POST',
      body: json({ org_id: orgId, event_type: eventType, metadata }),
    });
  }

  // ---- Offline sync ----

  getSyncStatus(deviceId: string): Promise<ServiceRecord> {
    return this.request(`/sync/status/${deviceId}`);
  }

  syncPull(deviceId: string, lastSyncAt: string, limit?: number): Promise<ServiceRecord> {
    const limitPart = limit === undefined ? '' : `&limit=${String(limit)}`;
    return this.request(`/sync/pull?device_id=${deviceId}&last_sync_at=${lastSyncAt}${limitPart}`);
  }

  syncPush(deviceId: string, changes: unknown[]): Promise<ServiceRecord> {
    return this.request('/sync/push', {
      method: 'POST',
      body: json({ device_id: deviceId, changes }),
    });
  }
}
