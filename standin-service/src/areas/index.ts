import type { Area } from '../core/context.ts';
import { accountsArea } from './accounts.ts';
import { analyticsArea } from './analytics.ts';
import { appsArea } from './apps/index.ts';
import { callsArea } from './calls/index.ts';
import { chatArea } from './chat/index.ts';
import { contactsArea } from './contacts/index.ts';
import { contractsArea } from './contracts/index.ts';
import { fleetArea } from './fleet/index.ts';
import { helpdeskArea } from './helpdesk/index.ts';
import { hrArea } from './hr/index.ts';
import { locationsArea } from './locations.ts';
import { mailArea } from './mail/index.ts';
import { mediaArea } from './media/index.ts';
import { notificationsArea } from './notifications/index.ts';
import { organizationsArea } from './organizations.ts';
import { paymentsArea } from './payments.ts';
import { payrollArea } from './payroll/index.ts';
import { posArea } from './pos/index.ts';
import { presenceArea } from './presence.ts';
import { remindersArea } from './reminders.ts';
import { remoteArea } from './remote.ts';
import { sanarelArea } from './sanarel/index.ts';
import { sanarelTasksArea } from './sanarel/tasks/index.ts';
import { searchArea } from './search/index.ts';
import { smsArea } from './sms/index.ts';
import { syncArea } from './sync.ts';
import { vfdArea } from './vfd/index.ts';

/** Every area of the service. A new area is one file or folder here plus one line below. */
export const allAreas: Area[] = [
  accountsArea,
  organizationsArea,
  appsArea,
  analyticsArea,
  paymentsArea,
  syncArea,
  chatArea,
  mediaArea,
  presenceArea,
  callsArea,
  remindersArea,
  remoteArea,
  mailArea,
  contactsArea,
  notificationsArea,
  locationsArea,
  searchArea,
  helpdeskArea,
  hrArea,
  payrollArea,
  vfdArea,
  posArea,
  smsArea,
  fleetArea,
  contractsArea,
  sanarelArea,
  sanarelTasksArea,
];
