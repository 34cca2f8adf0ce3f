import { moduleLogo, type Pictogram } from './moduleLogos';

/** A built-in business module: its catalogue slug, tab, names and logo. */
export interface BuiltInModule {
  slug: string;
  tabKey: string;
  label: string;
  iconName: string;
  /** Name of the module's script chunk: `ui/modules/<folder>/<chunk>.tsx`. */
  chunk: string;
  logo: string;
}

const row = (
  slug: string,
  tabKey: string,
  label: string,
  iconName: string,
  chunk: string,
  colours: [string, string],
  pictogram: Pictogram,
): BuiltInModule => ({
  slug,
  tabKey,
  label,
  iconName,
  chunk,
  logo: moduleLogo(colours[0], colours[1], pictogram),
});

/** The built-in modules, in the order the sidebar lists them before any use. */
export const BUILT_IN_MODULES: readonly BuiltInModule[] = [
  row(
    'it-helpdesk',
    'helpdesk',
    'IT Helpdesk',
    'headset',
    'HelpdeskPanel',
    ['#2563eb', '#60a5fa'],
    'monitor',
  ),
  row(
    'velmora-pos',
    'pos',
    'Point of Sale',
    'shopping-cart',
    'POSModule',
    ['#9333ea', '#c084fc'],
    'register',
  ),
  row(
    'fulmo-sms',
    'sms',
    'Fulmo SMS',
    'message-square',
    'SMSModule',
    ['#FA7F07', '#fbbf24'],
    'envelopeBadge',
  ),
  row(
    'fleet-manager',
    'fleet',
    'Fleet Manager',
    'truck',
    'FleetModule',
    ['#dc2626', '#f87171'],
    'car',
  ),
  row('velmora-hr', 'hr', 'HR Management', 'users', 'HRModule', ['#0891b2', '#67e8f9'], 'people'),
  row(
    'velmora-payroll',
    'payroll',
    'Payroll',
    'banknote',
    'PayrollModule',
    ['#16a34a', '#4ade80'],
    'sheetCurrency',
  ),
  row(
    'sanarel',
    'sanarel',
    'Sanarel',
    'stethoscope',
    'SanarelModule',
    ['#e11d48', '#fb7185'],
    'plus',
  ),
  row(
    'contract-manager',
    'contracts',
    'Contracts',
    'file-text',
    'ContractsModule',
    ['#ca8a04', '#fde047'],
    'documentTick',
  ),
  row(
    'vfd-scanner',
    'vfd-scanner',
    'VFD Scanner',
    'scan-line',
    'VFDScannerModule',
    ['#7c3aed', '#a78bfa'],
    'receipt',
  ),
];

/** Logo of each built-in module by slug, for catalogue apps without their own icon. */
export const BUILT_IN_LOGOS: ReadonlyMap<string, string> = new Map(
  BUILT_IN_MODULES.map((module) => [module.slug, module.logo]),
);
