/** Records the client reads from the Velmora service (snake_case, as sent). */

export interface UserRecord {
  id: string;
  username: string;
  display_name: string;
  email: string;
  avatar_url?: string | null;
  status_text?: string | null;
  is_platform_admin?: boolean;
}

/** What the media service answers for a stored file. */
export interface AttachmentDescriptor {
  attachment_id: string;
  file_name: string;
  file_size: number;
  mime_type: string;
}

export interface LoginAnswer {
  token: string;
  user_id: string;
  username: string;
}

export interface TokenAnswer {
  token: string;
}

export interface Organization {
  id: string;
  name: string;
  slug: string;
  logo_url?: string | null;
}

export interface OrgMember {
  user_id: string;
  role: string;
  display_name?: string;
  username?: string;
  email?: string;
}

export interface Permission {
  id: string;
  module: string;
  permission: string;
  label: string;
}

export interface PermissionGroup {
  module: string;
  source_type: string;
  permissions: Permission[];
}

export interface Role {
  id: string;
  name: string;
  description?: string | null;
  is_protected?: boolean;
  permission_count?: number;
  member_count?: number;
}

/** An app installed in an organisation; `manifest` carries plugin details. */
export interface InstalledApp {
  id?: string;
  app_id?: string;
  slug: string;
  name: string;
  category?: string | null;
  version?: string | null;
  logo_url?: string | null;
  manifest?: Record<string, unknown> | null;
  [field: string]: unknown;
}

export interface AppUsageEntry {
  app_slug: string;
  open_count: number;
  last_used: string | null;
}

export interface AppSearchFilters {
  q?: string;
  category?: string;
  page?: number;
  per_page?: number;
}

/** Free-form records whose fields belong to the screens that use them. */
export type ServiceRecord = Record<string, unknown>;
