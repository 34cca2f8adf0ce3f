import { NOT_CONNECTED, NotConnectedError, type ChatActions, type QueuedFile } from '../actions';

type Sender = Pick<ChatActions, 'sendFiles' | 'sendText'>;

const UPLOAD_FAILED = 'Upload failed';

function messageOf(error: unknown): string {
  if (error instanceof Error && error.message !== '') return error.message;
  if (typeof error === 'string' && error !== '') return error;
  return 'Something went wrong';
}

/** The sentence shown under a failed send. */
export function failureText(error: unknown): string {
  return error instanceof NotConnectedError ? NOT_CONNECTED : messageOf(error);
}

/**
 * Sends the queued files that were not sent yet, then the text when it is not blank. With files
 * the text goes as a plain message; without, it quotes `replyToId`. A failed upload stops
 * everything and rejects with "Upload failed: …"; files sent before it are marked sent.
 */
export async function deliver(
  actions: Sender,
  conversationId: string,
  files: QueuedFile[],
  text: string,
  onFileChange: (item: QueuedFile) => void,
  replyToId?: string,
): Promise<void> {
  const pending = files.filter((item) => !item.sent);
  if (pending.length > 0) {
    try {
      await actions.sendFiles(conversationId, pending, onFileChange);
    } catch (error) {
      if (error instanceof NotConnectedError) throw error;
      const reason = messageOf(error);
      throw new Error(reason.startsWith(UPLOAD_FAILED) ? reason : `${UPLOAD_FAILED}: ${reason}`, {
        cause: error,
      });
    }
    if (text.trim() !== '') actions.sendText(conversationId, text);
    return;
  }
  if (text.trim() !== '') actions.sendText(conversationId, text, replyToId);
}
