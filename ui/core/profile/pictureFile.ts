/** The largest picture accepted: 10 MB. */
export const MAX_PICTURE_BYTES = 10 * 1024 * 1024;

/** Why a chosen or dropped file cannot be a profile picture, or null when it can. */
export function pictureFileProblem(
  file: Pick<Blob, 'type' | 'size'>,
  how: 'chosen' | 'dropped',
): string | null {
  if (!file.type.startsWith('image/')) {
    return how === 'chosen' ? 'Please select an image file' : 'Please drop an image file';
  }
  if (file.size > MAX_PICTURE_BYTES) return 'Image must be smaller than 10MB';
  return null;
}

/** The file a new picture is uploaded as: "avatar.jpg", keeping its type (JPEG when unknown). */
export function avatarFile(picture: Blob): File {
  return new File([picture], 'avatar.jpg', { type: picture.type || 'image/jpeg' });
}
