import { imageOf } from '../chat/bodies';
import type { AttachmentDescriptor, ChatMessage } from '../chat/types';

/** How far from a run's first image another image may be sent and still join the run. */
export const IMAGE_RUN_WINDOW_MS = 3000;

/** One entry of a message list as it is drawn. `key` is stable: the (first) message's id. */
export type DisplayItem =
  | { kind: 'message'; key: string; message: ChatMessage }
  | {
      kind: 'images';
      key: string;
      messages: ChatMessage[];
      images: AttachmentDescriptor[];
    };

const timeOf = (message: ChatMessage): number => Date.parse(message.created_at);

/**
 * Groups images sent together into one item: from an image message on, each following message
 * joins while it is an image from the same sender, sent within three seconds (either way) of the
 * run's first message. Runs of one stay ordinary messages.
 */
export function groupImageRuns(
  messages: readonly ChatMessage[],
  windowMs: number = IMAGE_RUN_WINDOW_MS,
): DisplayItem[] {
  const items: DisplayItem[] = [];
  let index = 0;
  while (index < messages.length) {
    const first = messages[index] as ChatMessage;
    const firstImage = imageOf(first);
    const run: ChatMessage[] = [first];
    const images: AttachmentDescriptor[] = [];
    if (firstImage !== null) {
      images.push(firstImage);
      const start = timeOf(first);
      for (let next = index + 1; next < messages.length; next += 1) {
        const candidate = messages[next] as ChatMessage;
        const image = imageOf(candidate);
        if (
          image === null ||
          candidate.sender_id !== first.sender_id ||
          !(Math.abs(timeOf(candidate) - start) <= windowMs)
        ) {
          break;
        }
        run.push(candidate);
        images.push(image);
      }
    }
    items.push(
      run.length > 1
        ? { kind: 'images', key: first.id, messages: run, images }
        : { kind: 'message', key: first.id, message: first },
    );
    index += run.length;
  }
  return items;
}
