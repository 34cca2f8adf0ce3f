import {
  Bell,
  Building2,
  CircleAlert,
  CircleCheck,
  CreditCard,
  FileText,
  Info,
  Mail,
  Package,
  Settings,
  Shield,
  Sparkles,
  Ticket,
  TriangleAlert,
  UserPlus,
  type LucideIcon,
} from 'lucide-react';
import type { Severity } from './types';

/** The icons a notification may name; any other name shows its severity's icon. */
const ICONS = new Map<string, LucideIcon>(
  Object.entries({
    Ticket,
    CreditCard,
    Package,
    Shield,
    Building2,
    Sparkles,
    Settings,
    UserPlus,
    Mail,
    FileText,
    Bell,
  }),
);

interface SeverityLook {
  icon: LucideIcon;
  /** Left border, tint and icon colours of a card. */
  card: string;
  iconBox: string;
  dot: string;
}

export const SEVERITY_LOOK: Record<Severity, SeverityLook> = {
  info: {
    icon: Info,
    card: 'border-l-sky-500 bg-sky-500/5 dark:bg-sky-400/5',
    iconBox: 'bg-sky-500/15 text-sky-600 dark:text-sky-400',
    dot: 'bg-sky-500',
  },
  warning: {
    icon: TriangleAlert,
    card: 'border-l-amber-500 bg-amber-500/5 dark:bg-amber-400/5',
    iconBox: 'bg-amber-500/15 text-amber-600 dark:text-amber-400',
    dot: 'bg-amber-500',
  },
  success: {
    icon: CircleCheck,
    card: 'border-l-emerald-500 bg-emerald-500/5 dark:bg-emerald-400/5',
    iconBox: 'bg-emerald-500/15 text-emerald-600 dark:text-emerald-400',
    dot: 'bg-emerald-500',
  },
  error: {
    icon: CircleAlert,
    card: 'border-l-red-500 bg-red-500/5 dark:bg-red-400/5',
    iconBox: 'bg-red-500/15 text-red-600 dark:text-red-400',
    dot: 'bg-red-500',
  },
};

/** The icon a notification shows: the one it names when known, else its severity's. */
export function iconFor(name: string | null | undefined, severity: Severity): LucideIcon {
  return ICONS.get(name ?? '') ?? SEVERITY_LOOK[severity].icon;
}
