import { Phone, Video } from 'lucide-react';
import type { ChatUser, Conversation } from '../chat/types';
import { MenuItem } from '../shared/FloatingMenu';
import { callAvailability, callConversation, callUser } from './startCalls';

interface CallButtonsProps {
  conversation: Conversation;
  myId: string | null;
  presence: Record<string, string>;
  users: Record<string, ChatUser>;
}

const headerButton =
  'rounded-md p-2 text-muted-foreground hover:bg-muted hover:text-foreground ' +
  'disabled:cursor-not-allowed disabled:opacity-40 disabled:hover:bg-transparent';

/** A conversation header's voice and video call buttons, usable while someone is online. */
export function CallButtons({ conversation, myId, presence, users }: CallButtonsProps) {
  const availability = callAvailability(conversation, myId, presence);
  const call = (callType: 'voice' | 'video') => {
    callConversation(conversation, callType, { myId, presence, users });
  };
  return (
    <>
      <button
        type="button"
        title={availability.voiceTitle}
        aria-label={availability.voiceTitle}
        disabled={!availability.enabled}
        onClick={() => {
          call('voice');
        }}
        className={headerButton}
      >
        <Phone className="h-4 w-4" aria-hidden />
      </button>
      <button
        type="button"
        title={availability.videoTitle}
        aria-label={availability.videoTitle}
        disabled={!availability.enabled}
        onClick={() => {
          call('video');
        }}
        className={headerButton}
      >
        <Video className="h-4 w-4" aria-hidden />
      </button>
    </>
  );
}

interface CallMenuItemsProps {
  userId: string;
  user: ChatUser | undefined;
  online: boolean;
  /** Closes the menu the entries sit in. */
  onDone: () => void;
}

/** "Voice call" and "Video call" entries of a person's menu; marked offline unless online. */
export function CallMenuItems({ userId, user, online, onDone }: CallMenuItemsProps) {
  const entry = (callType: 'voice' | 'video', label: string) => (
    <MenuItem
      icon={callType === 'voice' ? <Phone className="h-4 w-4" /> : <Video className="h-4 w-4" />}
      disabled={!online}
      hint={online ? undefined : 'offline'}
      onSelect={() => {
        onDone();
        callUser(user, userId, callType);
      }}
    >
      <span className="flex items-center justify-between gap-2">
        {label}
        {online ? null : <span className="text-xs text-muted-foreground">offline</span>}
      </span>
    </MenuItem>
  );
  return (
    <>
      {entry('voice', 'Voice call')}
      {entry('video', 'Video call')}
    </>
  );
}
