import type { Area } from '../../core/context.ts';
import { forgetCalls, registerCallSignalling } from './signalling.ts';

export { listCalls } from './signalling.ts';

// Voice and video calls: signalling over the realtime channel, and a history line in the
// conversation when a call is over.

export const callsArea: Area = {
  name: 'calls',
  setup(ctx) {
    registerCallSignalling(ctx);
  },
  // Calls are held by sockets; after a reset there are none, so none are under way.
  baseline(ctx) {
    forgetCalls(ctx);
  },
};
