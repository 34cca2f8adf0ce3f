import { useRemoteSession } from './hooks';
import type { RemoteSupportManager } from './manager';
import { CreatingCard, ErrorCard, WaitingCard } from './RemoteCards';
import { remoteSupport } from './remoteSupport';
import { RemoteViewer } from './RemoteViewer';
import { RequestDialog } from './RequestDialog';
import { SharingBanner } from './SharingBanner';

/** Everything remote support shows, for whichever role and step the window's session is in. */
export function RemoteSupportOverlay({
  manager = remoteSupport,
}: {
  manager?: RemoteSupportManager;
}) {
  const session = useRemoteSession((state) => state, manager);
  const { role, status, peerName } = session;

  if (status === 'error') {
    return <ErrorCard message={session.errorMessage ?? ''} onClose={manager.endSession} />;
  }
  if (role === 'admin') {
    if (status === 'requesting') return <CreatingCard />;
    if (status === 'pending')
      return <WaitingCard peerName={peerName} onClose={manager.endSession} />;
    if (status === 'connecting' || status === 'active') {
      return (
        <RemoteViewer
          peerName={peerName}
          active={status === 'active'}
          activeSince={session.activeSince}
          controlEnabled={session.controlEnabled}
          stream={session.remoteStream}
          send={manager.sendControlMessage}
          onDisconnect={manager.endSession}
        />
      );
    }
  }
  if (role === 'target') {
    if (status === 'pending') {
      return (
        <RequestDialog
          supporterName={peerName}
          onDecline={() => void manager.rejectSession()}
          onAllow={() => void manager.acceptSession()}
        />
      );
    }
    if (status === 'connecting' || status === 'active') {
      return (
        <SharingBanner
          supporterName={peerName}
          controlEnabled={session.controlEnabled}
          onToggleControl={manager.toggleControl}
          onStop={manager.endSession}
        />
      );
    }
  }
  return null;
}
