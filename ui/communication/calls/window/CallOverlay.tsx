import { useCall } from '../useCall';
import { CallWindow } from './CallWindow';
import { IncomingCallDialog } from './IncomingCallDialog';

/** Whatever the current call shows: the incoming call dialog while it rings, else the window. */
export function CallOverlay() {
  const call = useCall();
  if (call === null) return null;
  if (call.direction === 'incoming' && call.status === 'ringing') {
    return <IncomingCallDialog call={call} />;
  }
  return <CallWindow key={call.callId} call={call} />;
}
