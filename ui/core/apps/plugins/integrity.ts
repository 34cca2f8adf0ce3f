const PREFIX = 'sha256-';

/** The SHA-256 digest named by an integrity text ("sha256-" + base64), or null when malformed. */
export function expectedDigest(integrity: string): Uint8Array | null {
  if (!integrity.startsWith(PREFIX)) return null;
  const encoded = integrity.slice(PREFIX.length).trim();
  if (!/^[A-Za-z0-9+/]{43}=$/.test(encoded)) return null;
  return Uint8Array.from(atob(encoded), (char) => char.charCodeAt(0));
}

/** Whether these exact bytes have the digest the service published for the bundle. */
export async function matchesIntegrity(
  bytes: ArrayBuffer,
  integrity: string,
  subtle: SubtleCrypto = crypto.subtle,
): Promise<boolean> {
  const expected = expectedDigest(integrity);
  if (expected === null) return false;
  const actual = new Uint8Array(await subtle.digest('SHA-256', bytes));
  return (
    actual.length === expected.length && actual.every((byte, index) => byte === expected[index])
  );
}
