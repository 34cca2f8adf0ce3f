import { Mic, MicOff, MessageSquare, PhoneOff, Video, VideoOff } from 'lucide-react';
import type { ReactNode } from 'react';
import { Avatar } from '../../shared/Avatar';
import { callTypeWords } from '../callClock';
import type { CallSnapshot } from '../callTypes';
import { callManager } from '../windowCallManager';
import { RoundButton } from './CallParts';
import { StreamVideo } from './StreamMedia';

interface StageProps {
  call: CallSnapshot;
  /** The status line (the clock once active). */
  line: string;
}

/** The disc of a connected voice call (emerald 500). */
const ACTIVE_GREEN = '#10b981';

/** "Voice call — 01:05" once active, else the status line. */
const caption = ({ call, line }: StageProps): string =>
  call.status === 'active' ? `${callTypeWords(call)} — ${line}` : line;

/** Video calls: the peer's video filling the window, the user's own in a corner. */
export function VideoStage({ call, line }: StageProps) {
  const waiting = call.status !== 'active';
  return (
    <div className="relative min-h-0 flex-1 overflow-hidden bg-black">
      <StreamVideo
        stream={call.remoteStream}
        label={`${call.peerName}'s video`}
        className="h-full w-full"
      />
      {waiting ? (
        <div className="absolute inset-0 flex flex-col items-center justify-center gap-3 text-white">
          <Avatar name={call.peerName} size="xl" />
          <p className="text-sm text-white/80">{caption({ call, line })}</p>
        </div>
      ) : (
        <p className="absolute left-4 top-4 rounded-full bg-black/50 px-3 py-1 text-xs tabular-nums text-white">
          {caption({ call, line })}
        </p>
      )}
      <div className="absolute bottom-4 right-4 h-[112px] w-[160px] overflow-hidden rounded-lg border border-white/20 bg-zinc-800 shadow-lg">
        {call.cameraOff ? (
          <div
            className="flex h-full w-full flex-col items-center justify-center gap-1 text-white/70"
            data-testid="camera-off"
          >
            <VideoOff className="h-6 w-6" aria-hidden />
            <span className="text-[11px]">Camera off</span>
          </div>
        ) : (
          <StreamVideo
            stream={call.localStream}
            mirrored
            label="Your video"
            className="h-full w-full"
          />
        )}
      </div>
    </div>
  );
}

/** Voice calls: the peer's initials on a large disc, green once connected. */
export function VoiceStage({ call, line }: StageProps) {
  const active = call.status === 'active';
  return (
    <div className="flex min-h-0 flex-1 flex-col items-center justify-center gap-4 bg-muted/30">
      <span
        className={`rounded-full p-2 ${active ? 'bg-emerald-500/15' : 'animate-pulse bg-primary/10'}`}
        data-testid="voice-disc"
        data-active={active}
      >
        <Avatar name={call.peerName} size="xl" tint={active ? ACTIVE_GREEN : undefined} />
      </span>
      <h3 className="text-2xl font-semibold">{call.peerName}</h3>
      <p className="text-sm tabular-nums text-muted-foreground">{caption({ call, line })}</p>
    </div>
  );
}

/** Chat, microphone, camera (video calls) and hang-up. */
export function CallControls({ call, onChat }: { call: CallSnapshot; onChat: () => void }) {
  return (
    <div className="flex items-end justify-center gap-6 border-t bg-card px-4 py-4">
      <Control label="Chat">
        <RoundButton label="Chat" onClick={onChat}>
          <MessageSquare className="h-5 w-5" aria-hidden />
        </RoundButton>
      </Control>
      <Control label={call.muted ? 'Unmute' : 'Mute'}>
        <RoundButton
          label={call.muted ? 'Unmute' : 'Mute'}
          pressed={call.muted}
          onClick={() => {
            callManager.toggleMute();
          }}
        >
          {call.muted ? (
            <MicOff className="h-5 w-5" aria-hidden />
          ) : (
            <Mic className="h-5 w-5" aria-hidden />
          )}
        </RoundButton>
      </Control>
      {call.callType === 'video' ? (
        <Control label={call.cameraOff ? 'Turn on camera' : 'Turn off camera'}>
          <RoundButton
            label={call.cameraOff ? 'Turn on camera' : 'Turn off camera'}
            pressed={call.cameraOff}
            onClick={() => {
              callManager.toggleVideo();
            }}
          >
            {call.cameraOff ? (
              <VideoOff className="h-5 w-5" aria-hidden />
            ) : (
              <Video className="h-5 w-5" aria-hidden />
            )}
          </RoundButton>
        </Control>
      ) : null}
      <Control label="End call">
        <RoundButton
          label="End call"
          danger
          onClick={() => {
            callManager.endCall();
          }}
        >
          <PhoneOff className="h-5 w-5" aria-hidden />
        </RoundButton>
      </Control>
    </div>
  );
}

function Control({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex w-20 flex-col items-center gap-1.5">
      {children}
      <span className="whitespace-nowrap text-center text-[11px] text-muted-foreground" aria-hidden>
        {label}
      </span>
    </div>
  );
}
