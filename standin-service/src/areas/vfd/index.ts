import type { Area } from '../../core/context.ts';
import { vfdRoutes } from './routes.ts';

// The receipt scanner's service: VAT returns of an organisation, fiscal receipts looked up by
// their verification code (a canned look-up), duplicates refused, returns exported as workbooks.

export { seedDemoVfd } from './demo.ts';

export const vfdArea: Area = {
  name: 'vfd',
  routes: {
    vfd(app, ctx) {
      vfdRoutes(app, ctx);
    },
  },
};
