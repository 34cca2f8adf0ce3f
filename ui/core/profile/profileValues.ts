/** The three values the profile screen edits. */
export interface ProfileValues {
  displayName: string;
  statusText: string;
  avatarValue: string;
}

export const NO_VALUES: ProfileValues = { displayName: '', statusText: '', avatarValue: '' };

/** The fields the service may leave out of a user record. */
type StoredProfile = {
  [Field in 'display_name' | 'status_text' | 'avatar_url']?: string | null;
};

/** The editable values of a user record; absent fields count as empty. */
export function valuesOf(record: StoredProfile): ProfileValues {
  return {
    displayName: record.display_name ?? '',
    statusText: record.status_text ?? '',
    avatarValue: record.avatar_url ?? '',
  };
}

export function hasChanges(record: StoredProfile, values: ProfileValues): boolean {
  const stored = valuesOf(record);
  return (
    stored.displayName !== values.displayName ||
    stored.statusText !== values.statusText ||
    stored.avatarValue !== values.avatarValue
  );
}

export interface ProfileChanges {
  display_name?: string;
  avatar_url?: string;
  status_text: string;
}

/**
 * The body of a profile save: a blank name or picture is left out (it cannot be cleared here),
 * while the status is always sent so that a blank one clears it.
 */
export function profileSaveBody(values: ProfileValues): ProfileChanges {
  const displayName = values.displayName.trim();
  const avatarValue = values.avatarValue.trim();
  return {
    ...(displayName === '' ? {} : { display_name: displayName }),
    ...(avatarValue === '' ? {} : { avatar_url: avatarValue }),
    status_text: values.statusText.trim(),
  };
}
