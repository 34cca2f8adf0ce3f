import { Phone, Video } from 'lucide-react';
import { useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import type { ChatUser } from '../../chat/types';
import type { CallType } from '../callTypes';
import { callChosen } from '../startCalls';
import { ParticipantPicker } from './ParticipantPicker';

const callButton =
  'inline-flex items-center gap-2 rounded-md bg-primary px-4 py-2 text-sm font-medium ' +
  'text-primary-foreground hover:bg-primary/90 disabled:cursor-not-allowed disabled:opacity-50';

/** "Start a Call": pick people, then call them by voice or video. */
export function StartCallDialog({ onClose }: { onClose: () => void }) {
  const [chosen, setChosen] = useState<ChatUser[]>([]);
  const start = (callType: CallType) => {
    callChosen(chosen, callType);
    onClose();
  };
  return (
    <DialogFrame title="Start a Call" onClose={onClose}>
      <p className="-mt-2 text-sm text-muted-foreground">Select participants to call</p>
      <ParticipantPicker chosen={chosen} onChange={setChosen} />
      <div className="flex justify-end gap-2">
        <button type="button" onClick={onClose} className="rounded-md border px-4 py-2 text-sm">
          Cancel
        </button>
        <button
          type="button"
          disabled={chosen.length === 0}
          onClick={() => {
            start('voice');
          }}
          className={callButton}
        >
          <Phone className="h-4 w-4" aria-hidden />
          Voice
        </button>
        <button
          type="button"
          disabled={chosen.length === 0}
          onClick={() => {
            start('video');
          }}
          className={callButton}
        >
          <Video className="h-4 w-4" aria-hidden />
          Video
        </button>
      </div>
    </DialogFrame>
  );
}
