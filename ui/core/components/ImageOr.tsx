import { useState, type ReactNode } from 'react';

/**
 * An image from an address that may fail (an app icon, an organisation logo): while it loads and
 * once it has loaded it is shown; when it fails, the drawn fallback takes its place, never a
 * broken-image mark. A new address is tried afresh.
 */
export function ImageOr({
  src,
  className,
  fallback,
}: {
  src: string | null | undefined;
  className: string;
  fallback: ReactNode;
}) {
  const [failed, setFailed] = useState<string | null>(null);
  if (src === null || src === undefined || src === '' || failed === src) return <>{fallback}</>;
  return (
    <img
      src={src}
      alt=""
      className={className}
      onError={() => {
        setFailed(src);
      }}
    />
  );
}
