import {
  AlertTriangle,
  Building2,
  ClipboardList,
  Cpu,
  FileText,
  Mail,
  Users,
  type LucideIcon,
} from 'lucide-react';

/** Where a hit leads: a workspace tab and the parameters its screen reads. */
export interface Destination {
  tab: string;
  params: Record<string, string>;
}

interface CollectionInfo {
  label: string;
  icon: LucideIcon;
  /** The tab a hit opens and how its parameters come from the document. */
  tab: string;
  params: (document: Record<string, unknown>) => Record<string, string> | null;
}

/** An identifier field of a document, as text; null when it has none. */
function idText(value: unknown): string | null {
  if (typeof value === 'string') return value.trim() === '' ? null : value;
  if (typeof value === 'number' && Number.isFinite(value)) return String(value);
  return null;
}

const byField =
  (field: string, param: string, extra: Record<string, string> = {}) =>
  (document: Record<string, unknown>) => {
    const id = idText(document[field]);
    return id === null ? null : { ...extra, [param]: id };
  };

const sanarel = (subtab: string, param: string) => byField('id', param, { subtab });

/** The collections the screen knows, in the order their chips and sections come. */
export const KNOWN_COLLECTIONS: ReadonlyMap<string, CollectionInfo> = new Map([
  [
    'emails',
    { label: 'Emails', icon: Mail, tab: 'mail', params: byField('thread_id', 'threadId') },
  ],
  [
    'contracts',
    { label: 'Contracts', icon: FileText, tab: 'contracts', params: byField('id', 'contractId') },
  ],
  [
    'contacts',
    { label: 'Contacts', icon: Users, tab: 'contacts', params: byField('id', 'contactId') },
  ],
  [
    'sanarel_machines',
    { label: 'Machines', icon: Cpu, tab: 'sanarel', params: sanarel('machines', 'machineId') },
  ],
  [
    'sanarel_facilities',
    {
      label: 'Facilities',
      icon: Building2,
      tab: 'sanarel',
      params: sanarel('facilities', 'facilityId'),
    },
  ],
  [
    'sanarel_faults',
    { label: 'Faults', icon: AlertTriangle, tab: 'sanarel', params: sanarel('faults', 'faultId') },
  ],
  [
    'sanarel_tasks',
    { label: 'Tasks', icon: ClipboardList, tab: 'sanarel', params: sanarel('tasks', 'taskId') },
  ],
]);

/** A collection's label; one the screen does not know shows under its own name. */
export function collectionLabel(collection: string): string {
  return KNOWN_COLLECTIONS.get(collection)?.label ?? collection;
}

/** Where a hit of a collection leads; null for unknown collections and documents without their id. */
export function destinationOf(
  collection: string,
  document: Record<string, unknown>,
): Destination | null {
  const info = KNOWN_COLLECTIONS.get(collection);
  const params = info?.params(document) ?? null;
  return info === undefined || params === null ? null : { tab: info.tab, params };
}
