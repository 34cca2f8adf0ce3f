import { MessageSquare, Minimize2 } from 'lucide-react';
import { useState } from 'react';
import { statusLine } from '../callClock';
import type { CallSnapshot } from '../callTypes';
import { useNow } from '../useCall';
import { CallEndedCard, CallPill, RoundButton } from './CallParts';
import { CallControls, VideoStage, VoiceStage } from './CallStage';
import { InCallChat } from './InCallChat';
import { RemoteAudio } from './StreamMedia';

/** The call once it is not ringing in: full window, minimised pill, or the "Call ended" card. */
export function CallWindow({ call }: { call: CallSnapshot }) {
  const [minimised, setMinimised] = useState(false);
  const [chatOpen, setChatOpen] = useState(false);
  const now = useNow(call.status === 'active' ? 1000 : null);
  if (call.status === 'ended') return <CallEndedCard call={call} />;
  const line = statusLine(call, now);
  const toggleChat = () => {
    setChatOpen((open) => !open);
  };
  return (
    <>
      <RemoteAudio stream={call.remoteStream} />
      {minimised ? (
        <CallPill
          call={call}
          line={line}
          onRestore={() => {
            setMinimised(false);
          }}
        />
      ) : (
        <div
          role="dialog"
          aria-label={`Call with ${call.peerName}`}
          className="fixed inset-0 z-40 flex bg-background text-foreground"
        >
          <div className="flex min-w-0 flex-1 flex-col">
            <header className="flex items-center gap-3 border-b px-4 py-3">
              <div className="min-w-0 flex-1">
                <h2 className="truncate font-semibold">{call.peerName}</h2>
                <p className="text-xs tabular-nums text-muted-foreground" data-testid="call-status">
                  {line}
                </p>
              </div>
              <RoundButton
                label={chatOpen ? 'Close chat' : 'Open chat'}
                pressed={chatOpen}
                onClick={toggleChat}
                small
              >
                <MessageSquare className="h-4 w-4" aria-hidden />
              </RoundButton>
              <RoundButton
                label="Minimize"
                onClick={() => {
                  setMinimised(true);
                }}
                small
              >
                <Minimize2 className="h-4 w-4" aria-hidden />
              </RoundButton>
            </header>
            {call.callType === 'video' ? (
              <VideoStage call={call} line={line} />
            ) : (
              <VoiceStage call={call} line={line} />
            )}
            <CallControls call={call} onChat={toggleChat} />
          </div>
          {chatOpen ? <InCallChat peerId={call.peerId} peerName={call.peerName} /> : null}
        </div>
      )}
    </>
  );
}
