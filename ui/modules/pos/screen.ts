/** What every point-of-sale screen is given. */
export interface PosScreenProps {
  orgId: string;
  orgName: string;
  userId: string | null;
  permissions: ReadonlySet<string>;
  /** The locations the member is assigned to; empty means every location. */
  assignedLocations: readonly string[];
}

/** A member without "pos.inventory.write" who is assigned locations works at the first of them. */
export function fixedLocation(props: PosScreenProps): string | null {
  if (props.permissions.has('pos.inventory.write')) return null;
  return props.assignedLocations[0] ?? null;
}
