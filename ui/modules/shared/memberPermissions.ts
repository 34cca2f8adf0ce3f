import { useEffect, useState } from 'react';
import { api as windowApi } from '../../core/api/client';

// A module's permissions for the signed-in member, from their organisation permission entries
// (organisation admins hold every one), and the module tab to open.

export interface MemberPermissions {
  loading: boolean;
  can: (key: string) => boolean;
}

/** The member's entries of `module`, read as module + "." + permission; a failure leaves none. */
export function useMemberPermissions(
  module: string,
  orgId: string,
  userId: string | null,
  isAdmin: boolean,
): MemberPermissions {
  const [granted, setGranted] = useState<ReadonlySet<string> | null>(null);
  useEffect(() => {
    if (isAdmin || userId === null) return;
    let alive = true;
    windowApi
      .listMemberPermissions(orgId, userId)
      .then((list) => {
        if (!alive) return;
        setGranted(
          new Set(
            list
              .filter((entry) => entry.module === module)
              .map((entry) => `${entry.module}.${entry.permission}`),
          ),
        );
      })
      .catch((error: unknown) => {
        console.error(`[${module}] Failed to load permissions:`, error);
        if (alive) setGranted(new Set());
      });
    return () => {
      alive = false;
    };
  }, [module, orgId, userId, isAdmin]);
  if (isAdmin) return { loading: false, can: () => true };
  return { loading: userId !== null && granted === null, can: (key) => granted?.has(key) ?? false };
}

/** The remembered tab (else `fallback`), replaced by the first permitted one when not permitted. */
export function rememberedTab<K extends string>(
  saved: string | null,
  permitted: readonly { key: K }[],
  fallback: K,
): K | null {
  const wanted = saved ?? fallback;
  return permitted.find((tab) => tab.key === wanted)?.key ?? permitted[0]?.key ?? null;
}
