import {
  Banknote,
  FileText,
  Headset,
  LayoutGrid,
  MessageSquare,
  NotebookPen,
  Package,
  ScanLine,
  ShoppingCart,
  Stethoscope,
  Truck,
  Users,
  type LucideIcon,
} from 'lucide-react';

/** Icons a module or plugin may name; kept small so the whole icon set stays out of the build. */
const MODULE_ICONS: Readonly<Record<string, LucideIcon>> = {
  headset: Headset,
  'shopping-cart': ShoppingCart,
  'message-square': MessageSquare,
  truck: Truck,
  users: Users,
  banknote: Banknote,
  stethoscope: Stethoscope,
  'file-text': FileText,
  'scan-line': ScanLine,
  'notebook-pen': NotebookPen,
  package: Package,
};

export function moduleIcon(iconName: string | undefined): LucideIcon {
  if (iconName === undefined) return LayoutGrid;
  return MODULE_ICONS[iconName] ?? Package;
}
