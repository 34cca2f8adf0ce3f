import { invoke } from '../../core/bridge/invoke';
import { offerBrowserDownload } from '../../core/host/browserDownload';
import { readLocation } from '../chat/bodies';
import type { ChatMessage } from '../chat/types';

const localDateTime = (date: Date): string => date.toLocaleString();

function fileDescriptor(text: string): { fileName: string; fileSize: unknown } | null {
  const trimmed = text.trim();
  if (!trimmed.startsWith('{')) return null;
  try {
    const value: unknown = JSON.parse(trimmed);
    if (typeof value !== 'object' || value === null) return null;
    const record = value as Record<string, unknown>;
    return typeof record.file_name === 'string' && record.file_name !== ''
      ? { fileName: record.file_name, fileSize: record.file_size ?? 0 }
      : null;
  } catch {
    return null;
  }
}

function bodyText(message: ChatMessage): string {
  const location = readLocation(message.plaintext);
  if (location !== null) {
    const where = `(${location.lat}, ${location.lng})`;
    return location.label !== undefined
      ? `📍 Location: ${location.label} ${where}`
      : `📍 Location ${where}`;
  }
  const file = fileDescriptor(message.plaintext);
  if (file !== null) {
    return `📎 [${message.message_type}] ${file.fileName} (${String(file.fileSize)} bytes)`;
  }
  return message.plaintext;
}

/**
 * A conversation as plain text: a heading, then one line per message ("You" for my own, the
 * sender's name, or "User" when it is unknown); system lines are set off with dashes.
 */
export function exportText(
  title: string,
  messages: readonly ChatMessage[],
  nameOf: (userId: string) => string | null | undefined,
  myId: string | null,
  now: Date,
): string {
  const lines = [`Chat Export: ${title}`, `Exported: ${localDateTime(now)}`, '='.repeat(50), ''];
  for (const message of messages) {
    const when = localDateTime(new Date(message.created_at));
    if (message.message_type === 'system') {
      lines.push(`--- ${message.plaintext} (${when}) ---`);
      continue;
    }
    const sender =
      myId !== null && message.sender_id === myId
        ? 'You'
        : nameOf(message.sender_id)?.trim() || 'User';
    lines.push(`[${when}] ${sender}: ${bodyText(message)}`);
  }
  return lines.join('\n');
}

const twoDigits = (value: number): string => String(value).padStart(2, '0');

/** "Velmora-{title, only letters and digits kept}-{YYYY-MM-DD}.txt", by the local date. */
export function exportFileName(title: string, now: Date): string {
  const date = `${now.getFullYear()}-${twoDigits(now.getMonth() + 1)}-${twoDigits(now.getDate())}`;
  return `Velmora-${title.replace(/[^A-Za-z0-9]/g, '_')}-${date}.txt`;
}

/**
 * Hands an export to the user. In the desktop window the host writes it into Downloads (its web
 * view keeps no browser downloads) and the saved path is answered; in a plain browser the file is
 * offered as a download and the answer is null.
 */
export async function downloadExport(
  title: string,
  text: string,
  now: Date = new Date(),
): Promise<string | null> {
  const filename = exportFileName(title, now);
  if (window.__VELMORA__ !== undefined) {
    return invoke('save_text_to_downloads', { content: text, filename });
  }
  offerBrowserDownload(new Blob([text], { type: 'text/plain;charset=utf-8' }), filename);
  return null;
}
