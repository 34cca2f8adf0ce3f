import { useEffect, useState } from 'react';
import { api as windowApi } from '../api/client';
import type { RestClient } from '../api/restClient';

export interface AuthorizedImage {
  /** A local object URL of the loaded image, or null while loading, failed or without address. */
  src: string | null;
  failed: boolean;
}

interface Loaded extends AuthorizedImage {
  url: string;
}

const NOTHING: AuthorizedImage = { src: null, failed: false };

/**
 * Shows a stored image without putting the token into an address: the bytes are fetched (with
 * the bearer header for media-service files) and handed out as an object URL, which is revoked
 * when the address changes or the caller unmounts.
 */
export function useAuthorizedImage(
  url: string | null,
  client: Pick<RestClient, 'fetchImage'> = windowApi,
): AuthorizedImage {
  const [loaded, setLoaded] = useState<Loaded | null>(null);

  useEffect(() => {
    if (url === null) return;
    let live = true;
    let objectUrl: string | null = null;
    client.fetchImage(url).then(
      (blob) => {
        if (!live) return;
        objectUrl = URL.createObjectURL(blob);
        setLoaded({ url, src: objectUrl, failed: false });
      },
      (error: unknown) => {
        console.warn('[Media] image not loaded:', error);
        if (live) setLoaded({ url, src: null, failed: true });
      },
    );
    return () => {
      live = false;
      if (objectUrl !== null) URL.revokeObjectURL(objectUrl);
    };
  }, [url, client]);

  if (url === null || loaded?.url !== url) return NOTHING;
  return { src: loaded.src, failed: loaded.failed };
}
