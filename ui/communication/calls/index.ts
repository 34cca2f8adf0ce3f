// The call pieces other areas use. The Calls screen, the call window and the signalling load on
// their own (see area.ts).
export { installCallsArea } from './area';
export { CallButtons, CallMenuItems } from './CallButtons';
export { createCallManager, type CallManager, type StartCallOptions } from './callManager';
export type { CallDirection, CallSnapshot, CallStatus, CallType } from './callTypes';
export {
  callAvailability,
  callChosen,
  callConversation,
  callUser,
  joinMeeting,
  newCallId,
} from './startCalls';
export { useCall } from './useCall';
export { callManager } from './windowCallManager';
