/** Permissions of the core modules, by module: [permission, label]. A full key is module + "." + permission. */
export const CORE_PERMISSIONS: Record<string, [string, string][]> = {
  org: [
    ['members.manage', 'Manage Members'],
    ['roles.manage', 'Manage Roles and Permissions'],
    ['settings.write', 'Edit Organization Settings'],
  ],
  analytics: [['dashboard.view', 'View Analytics Dashboard']],
  // Every member holds tickets.create; admins hold all of them.
  helpdesk: [
    ['tickets.create', 'Create Tickets'],
    ['tickets.assign', 'Assign and Transfer Tickets'],
    ['tickets.view_all', 'View All Tickets'],
    ['tickets.close', 'Resolve Tickets'],
    ['dashboard.view', 'View Helpdesk Dashboard'],
    ['settings.manage', 'Manage Helpdesk Settings'],
  ],
  pos: [
    ['sales.read', 'View Sales'],
    ['sales.write', 'Create Sales'],
    ['sales.void', 'Void/Refund Sales'],
    ['products.read', 'View Products'],
    ['products.write', 'Manage Products'],
    ['inventory.read', 'View Inventory'],
    ['inventory.write', 'Manage Inventory'],
    ['inventory.transfer', 'Manage Transfers'],
    ['reports.read', 'View Reports'],
    ['customers.read', 'View Customers'],
    ['customers.write', 'Manage Customers'],
    ['config.write', 'Manage Settings'],
  ],
  // The receipt scanner's screens check none of these yet.
  'vfd-scanner': [
    ['returns.read', 'View VAT Returns'],
    ['returns.write', 'Manage VAT Returns'],
    ['receipts.read', 'View Receipts'],
    ['receipts.write', 'Scan Receipts'],
  ],
  hr: [
    ['employees.read', 'View Employees'],
    ['employees.write', 'Manage Employees'],
    ['departments.read', 'View Departments'],
    ['departments.write', 'Manage Departments'],
    ['attendance.read', 'View Attendance'],
    ['attendance.write', 'Manage Attendance'],
    ['leave.read', 'View Leave'],
    ['leave.apply', 'Apply for Leave'],
    ['leave.write', 'Manage Leave'],
    ['leave.approve', 'Approve Leave'],
    ['documents.read', 'View Documents'],
    ['documents.write', 'Upload Documents'],
    ['settings.manage', 'Manage Settings'],
    ['staff.manage', 'Manage Staff'],
  ],
  payroll: [
    ['salary.read', 'View Salaries'],
    ['salary.write', 'Manage Salaries'],
    ['runs.read', 'View Payroll Runs'],
    ['runs.write', 'Run Payroll'],
    ['runs.approve', 'Approve Payroll'],
    ['payslips.read', 'View Payslips'],
    ['loans.read', 'View Loans'],
    ['loans.write', 'Manage Loans'],
    ['overtime.read', 'View Overtime'],
    ['overtime.write', 'Log Overtime'],
    ['overtime.approve', 'Approve Overtime'],
    ['settings.manage', 'Manage Settings'],
    ['staff.manage', 'Manage Staff'],
  ],
  fleet: [
    ['vehicles.read', 'View Vehicles'],
    ['vehicles.write', 'Manage Vehicles'],
    ['drivers.read', 'View Drivers'],
    ['drivers.write', 'Manage Drivers'],
    ['assignments.read', 'View Assignments'],
    ['assignments.write', 'Manage Assignments'],
    ['maintenance.read', 'View Maintenance'],
    ['maintenance.write', 'Manage Maintenance'],
    ['tracking.read', 'View Tracking'],
    ['tracking.write', 'Manage Tracking'],
    ['insurance.read', 'View Insurance'],
    ['settings.manage', 'Manage Settings'],
  ],
  contracts: [
    ['contracts.read', 'View Contracts'],
    ['contracts.write', 'Create and Edit Contracts'],
    ['dashboard.read', 'View Contracts Dashboard'],
    ['settings.write', 'Manage Contract Settings'],
  ],
  sanarel: [
    ['tasks.read', 'View Service Tasks'],
    ['dashboard.read', 'View Service Dashboard'],
    ['machines.read', 'View Machines'],
    ['facilities.read', 'View Facilities'],
    ['installations.read', 'View Installations'],
    ['customers.read', 'View Customers'],
    ['faults.read', 'View Faults'],
    ['settings.write', 'Manage Service Settings'],
    ['machines.write', 'Manage Machines'],
    ['facilities.write', 'Manage Facilities'],
    ['installations.write', 'Manage Installations'],
    ['customers.write', 'Manage Customers'],
    ['faults.write', 'Report and Track Faults'],
    ['staff.manage', 'Manage Service Staff'],
  ],
};

/** A named permission set offered by a module's staff editor. */
export interface PermissionPreset {
  key: string;
  label: string;
  description: string;
  /** Full keys (module + "." + permission). */
  permissions: string[];
}

/** Full keys of every permission of a module, less the excluded ones (given without the module prefix). */
function moduleKeys(module: string, except: string[] = []): string[] {
  return (CORE_PERMISSIONS[module] ?? [])
    .filter(([permission]) => !except.includes(permission))
    .map(([permission]) => `${module}.${permission}`);
}

/** Full keys of the given permissions of a module. */
function keys(module: string, permissions: string[]): string[] {
  return permissions.map((permission) => `${module}.${permission}`);
}

// Presets that build on one another.
const PAYROLL_VIEWER = ['salary.read', 'runs.read', 'payslips.read', 'loans.read', 'overtime.read'];
const PAYROLL_OFFICER = [
  ...PAYROLL_VIEWER,
  'salary.write',
  'runs.write',
  'loans.write',
  'overtime.write',
];
const FLEET_VIEWER = [
  'vehicles.read',
  'drivers.read',
  'assignments.read',
  'maintenance.read',
  'tracking.read',
];

/** Role presets of the modules that manage their own staff, by module. */
export const PERMISSION_PRESETS: Record<string, PermissionPreset[]> = {
  pos: [
    {
      key: 'cashier',
      label: 'Cashier',
      description: '',
      permissions: keys('pos', [
        'sales.read',
        'sales.write',
        'products.read',
        'inventory.read',
        'customers.read',
      ]),
    },
    {
      key: 'supervisor',
      label: 'Supervisor',
      description: '',
      permissions: keys('pos', [
        'sales.read',
        'sales.write',
        'sales.void',
        'products.read',
        'products.write',
        'inventory.read',
        'inventory.transfer',
        'reports.read',
        'customers.read',
        'customers.write',
      ]),
    },
    {
      key: 'inventory_manager',
      label: 'Inventory Manager',
      description: '',
      permissions: keys('pos', [
        'products.read',
        'inventory.read',
        'inventory.write',
        'inventory.transfer',
        'reports.read',
      ]),
    },
    { key: 'admin', label: 'Admin', description: '', permissions: moduleKeys('pos') },
  ],
  hr: [
    {
      key: 'viewer',
      label: 'Viewer',
      description: 'View HR data and apply for leave',
      permissions: keys('hr', [
        'employees.read',
        'departments.read',
        'attendance.read',
        'leave.read',
        'leave.apply',
        'documents.read',
      ]),
    },
    {
      key: 'hr_officer',
      label: 'HR Officer',
      description: 'Full HR management except settings',
      permissions: moduleKeys('hr', ['settings.manage', 'staff.manage']),
    },
    {
      key: 'admin',
      label: 'Admin',
      description: 'Full access including settings and staff management',
      permissions: moduleKeys('hr'),
    },
  ],
  payroll: [
    {
      key: 'viewer',
      label: 'Viewer',
      description: 'Read-only access',
      permissions: keys('payroll', PAYROLL_VIEWER),
    },
    {
      key: 'payroll_officer',
      label: 'Payroll Officer',
      description: 'Manage salaries, run payroll, manage loans',
      permissions: keys('payroll', PAYROLL_OFFICER),
    },
    {
      key: 'payroll_manager',
      label: 'Payroll Manager',
      description: 'Officer + approve payroll runs',
      permissions: keys('payroll', [...PAYROLL_OFFICER, 'runs.approve', 'overtime.approve']),
    },
    {
      key: 'admin',
      label: 'Admin',
      description: 'Full access including settings',
      permissions: moduleKeys('payroll'),
    },
  ],
  fleet: [
    {
      key: 'viewer',
      label: 'Viewer',
      description: 'Read-only access to fleet data',
      permissions: keys('fleet', FLEET_VIEWER),
    },
    {
      key: 'driver',
      label: 'Driver',
      description: 'Viewer access plus tracking write',
      permissions: keys('fleet', [...FLEET_VIEWER, 'tracking.write']),
    },
    {
      key: 'fleet_manager',
      label: 'Fleet Manager',
      description: 'Full operational access to fleet management',
      permissions: moduleKeys('fleet', ['settings.manage']),
    },
    {
      key: 'admin',
      label: 'Admin',
      description: 'Full access including settings and staff management',
      permissions: moduleKeys('fleet'),
    },
  ],
};
