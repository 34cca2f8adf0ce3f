import type { ServiceRecord } from '../../api/types';
import { parseManifestText } from '../manifest';

export interface AppFormFields {
  name: string;
  slug: string;
  category: string;
  description: string;
  long_description: string;
  icon_url: string;
  homepage_url: string;
  support_url: string;
  permissions: string[];
  manifestText: string;
}

const OPTIONAL = ['long_description', 'icon_url', 'homepage_url', 'support_url'] as const;

/**
 * The body of a new app, or of the changes to an existing one (without slug and category;
 * blank optional fields become null there, which clears them). Null when the manifest text is
 * not a JSON object.
 */
export function appPayload(fields: AppFormFields, editing: boolean): ServiceRecord | null {
  const manifest = parseManifestText(fields.manifestText);
  if (manifest === null) return null;
  const payload: ServiceRecord = {
    name: fields.name.trim(),
    description: fields.description.trim(),
    permissions: fields.permissions,
    manifest,
  };
  if (!editing) {
    payload.slug = fields.slug.trim();
    payload.category = fields.category;
  }
  for (const key of OPTIONAL) {
    const value = fields[key].trim();
    if (value !== '') payload[key] = value;
    else if (editing) payload[key] = null;
  }
  return payload;
}

/** The text of a submission status: its first "_" as a space. */
export const statusText = (status: string) => status.replace('_', ' ');
