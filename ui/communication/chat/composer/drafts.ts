import { authStore } from '../../../core/auth/authStore';

/**
 * What the user had typed in each conversation, kept in memory while the window lives so that
 * coming back to a conversation finds the unsent text where it was left.
 */
const drafts = new Map<string, string>();

export const draftFor = (conversationId: string): string => drafts.get(conversationId) ?? '';

export function keepDraft(conversationId: string, text: string): void {
  if (text === '') drafts.delete(conversationId);
  else drafts.set(conversationId, text);
}

export function forgetDrafts(): void {
  drafts.clear();
}

// Another user signing in never sees the previous user's drafts.
authStore.subscribe((state, previous) => {
  if (state.userId !== previous.userId) forgetDrafts();
});
