/** The largest photo accepted as a picture: 5 MB. */
export const MAX_AVATAR_BYTES = 5 * 1024 * 1024;

export const AVATAR_TYPES = ['image/jpeg', 'image/png', 'image/gif'] as const;

/** Why a file cannot be a picture, or null when it can. */
export function avatarFileProblem(file: Pick<Blob, 'type' | 'size'>): string | null {
  if (!(AVATAR_TYPES as readonly string[]).includes(file.type)) {
    return 'Please choose a JPG, PNG or GIF image.';
  }
  if (file.size > MAX_AVATAR_BYTES)
    return 'This photo is larger than 5MB. Please choose a smaller one.';
  return null;
}
