import { useState } from 'react';
import type { NoticeTone } from './Notice';

export interface NoticeText {
  tone: NoticeTone;
  text: string;
}

/**
 * A form's notice that lasts while `session` stays the same: switching the composer's mode starts
 * a new session, which clears the notices and keeps what was typed.
 */
export function useSessionNotice(session: number) {
  const [held, setHeld] = useState<(NoticeText & { session: number }) | null>(null);
  const notice: NoticeText | null = held !== null && held.session === session ? held : null;
  const setNotice = (next: NoticeText | null) => {
    setHeld(next === null ? null : { ...next, session });
  };
  return [notice, setNotice] as const;
}
