import { ApiError } from '../../core/api/restClient';
import { chatActions } from '../chat/actions';
import { groupsApi } from './groupsApi';

/** The window's group calls. */
export const groups = groupsApi();

/** What a dialog shows for a failure: the service's own reason, else the fixed sentence. */
export function failureText(error: unknown, fallback: string): string {
  return error instanceof ApiError && error.message !== '' ? error.message : fallback;
}

/**
 * Runs one change of a group or of the user; a success reloads the conversation list, a failure
 * is logged with `failureLog`. Answers null on success, else the short text the dialog shows.
 */
export async function applyChange(
  work: () => Promise<unknown>,
  failureLog: string,
  fallback: string,
): Promise<string | null> {
  try {
    await work();
  } catch (error) {
    console.error(failureLog, error);
    return failureText(error, fallback);
  }
  await chatActions.reloadConversations();
  return null;
}
