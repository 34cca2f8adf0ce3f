/**
 * Offers bytes to the browser as a download under `fileName` (outside the desktop window, where
 * the host saves files itself). The temporary object address is released after `releaseAfterMs`,
 * long enough for the browser to have read it.
 */
export function offerBrowserDownload(blob: Blob, fileName: string, releaseAfterMs = 10_000): void {
  const address = URL.createObjectURL(blob);
  const anchor = document.createElement('a');
  anchor.href = address;
  anchor.download = fileName;
  anchor.rel = 'noopener';
  anchor.style.display = 'none';
  document.body.appendChild(anchor);
  try {
    anchor.click();
  } finally {
    anchor.remove();
    setTimeout(() => {
      URL.revokeObjectURL(address);
    }, releaseAfterMs);
  }
}
