import { realtimeDispatcher } from '../../core/realtime/dispatcher';
import { registerCallHandlers } from './callHandlers';
import { callManager } from './windowCallManager';

/**
 * Runs the call signalling while the workspace is mounted. Leaving it (signing out) hangs up a
 * call still going, so no connection or captured media outlives the session.
 */
export function startCalls(): () => void {
  const stopHandlers = registerCallHandlers(realtimeDispatcher, callManager);
  return () => {
    stopHandlers();
    callManager.endCall();
  };
}
