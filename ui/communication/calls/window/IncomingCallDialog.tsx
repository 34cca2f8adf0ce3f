import { Phone, PhoneOff, Video } from 'lucide-react';
import { Avatar } from '../../shared/Avatar';
import type { CallSnapshot } from '../callTypes';
import { callManager } from '../windowCallManager';

const DOT_DELAYS = ['0ms', '150ms', '300ms'];

/** The ringing incoming call: who calls, how, and "Decline" or "Accept". */
export function IncomingCallDialog({ call }: { call: CallSnapshot }) {
  const video = call.callType === 'video';
  return (
    <div className="fixed inset-0 z-[60] flex items-center justify-center bg-black/50 p-4">
      <div
        role="alertdialog"
        aria-label={`Incoming call from ${call.peerName}`}
        className="flex w-full max-w-sm flex-col items-center gap-4 rounded-lg border bg-card p-8 text-card-foreground shadow-2xl"
      >
        <div className="relative">
          <span className="absolute inset-0 animate-ping rounded-full bg-primary/20" aria-hidden />
          <Avatar name={call.peerName} size="xl" />
        </div>
        <div className="flex flex-col items-center gap-1 text-center">
          <h2 className="text-xl font-semibold">{call.peerName}</h2>
          <p className="inline-flex items-center gap-1.5 text-sm text-muted-foreground">
            {video ? (
              <Video className="h-4 w-4" aria-hidden />
            ) : (
              <Phone className="h-4 w-4" aria-hidden />
            )}
            {video ? 'Incoming video call...' : 'Incoming voice call...'}
          </p>
        </div>
        <div className="flex gap-1.5" aria-hidden>
          {DOT_DELAYS.map((delay) => (
            <span
              key={delay}
              className="h-2 w-2 animate-bounce rounded-full bg-primary"
              style={{ animationDelay: delay }}
            />
          ))}
        </div>
        <div className="mt-2 flex w-full gap-3">
          <button
            type="button"
            onClick={() => {
              callManager.rejectCall();
            }}
            className="inline-flex flex-1 items-center justify-center gap-2 rounded-md bg-red-600 px-4 py-2.5 text-sm font-medium text-white hover:bg-red-700"
          >
            <PhoneOff className="h-4 w-4" aria-hidden />
            Decline
          </button>
          <button
            type="button"
            autoFocus
            onClick={() => void callManager.acceptCall()}
            className="inline-flex flex-1 items-center justify-center gap-2 rounded-md bg-emerald-600 px-4 py-2.5 text-sm font-medium text-white hover:bg-emerald-700"
          >
            {video ? (
              <Video className="h-4 w-4" aria-hidden />
            ) : (
              <Phone className="h-4 w-4" aria-hidden />
            )}
            Accept
          </button>
        </div>
      </div>
    </div>
  );
}
