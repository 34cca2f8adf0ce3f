import type { ServiceContext } from '../../core/context.ts';
import { createConversation } from '../chat/membership.ts';
import { postSystemMessage } from '../chat/messaging.ts';

// The line a finished call leaves in its conversation, as the caller: "📹 Video call · 0:42",
// "📞 Voice call · Missed". Clients find call entries by these words, so they stay as they are.

export type CallType = 'voice' | 'video';

/** How a call ended, as far as its history line tells. */
export type CallOutcome =
  { kind: 'completed'; activeMs: number } | { kind: 'missed' | 'declined' | 'cancelled' };

const LABELS: Record<CallType, string> = {
  voice: '📞 Voice call',
  video: '📹 Video call',
};

const OUTCOME_WORDS = { missed: 'Missed', declined: 'Declined', cancelled: 'Cancelled' } as const;

/** Minutes and seconds ("2:05"); the minutes go past 59 rather than adding hours. */
export function formatDuration(ms: number): string {
  const seconds = Math.max(0, Math.floor(ms / 1000));
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
}

export function callLine(type: CallType, outcome: CallOutcome): string {
  const detail =
    outcome.kind === 'completed' ? formatDuration(outcome.activeMs) : OUTCOME_WORDS[outcome.kind];
  return `${LABELS[type]} · ${detail}`;
}

/**
 * Writes the call's line into the conversation it was made from, or else the direct conversation
 * of the two (made when they have none), and tells the members as any new message.
 */
export function recordCall(
  ctx: ServiceContext,
  call: { callerId: string; calleeId: string; type: CallType; conversationId: string | null },
  outcome: CallOutcome,
): void {
  try {
    const conversationId =
      call.conversationId ??
      createConversation(ctx, call.callerId, {
        conversation_type: 'direct',
        member_ids: [call.calleeId],
      }).conversation.id;
    postSystemMessage(ctx, conversationId, call.callerId, callLine(call.type, outcome));
  } catch (error) {
    // The call itself is over either way; a missing line must not keep its end from the parties.
    console.error('[standin] the call could not be written into its conversation:', error);
  }
}
