import { environment } from '../env';
import { RealtimeChannel } from './realtimeChannel';

/** The window's one realtime channel. */
export const realtime = new RealtimeChannel(environment.wsBase);
