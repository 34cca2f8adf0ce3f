import { useState } from 'react';
import { failureText } from '../shared/formStyles';
import { refreshBalance, refreshMessages } from './smsStore';
import { useSessionNotice } from './useSessionNotice';

/**
 * What the composer's two modes share: the chosen sender ID (the first approved one unless picked),
 * the notice of this session and the sending itself.
 */
export function useComposer(orgId: string, senderIds: readonly string[], session: number) {
  const firstSender = senderIds[0] ?? '';
  const [sender, setSender] = useState(firstSender);
  const [sending, setSending] = useState(false);
  const [notice, setNotice] = useSessionNotice(session);
  const chosenSender = senderIds.includes(sender) ? sender : firstSender;

  /**
   * Sends through `post`, which clears its own fields once the service took the message and
   * returns the line to show; the sender starts over and the messages and balance are reloaded.
   * A failure shows the service's message, else `failure`, and keeps what was typed.
   */
  const submit = async (post: () => Promise<string>, failure: string) => {
    setSending(true);
    setNotice(null);
    try {
      const text = await post();
      setNotice({ tone: 'success', text });
      setSender(firstSender);
      void refreshMessages(orgId);
      void refreshBalance(orgId);
    } catch (error) {
      setNotice({ tone: 'error', text: failureText(error, failure) });
    } finally {
      setSending(false);
    }
  };

  return { senderIds, chosenSender, setSender, sending, notice, setNotice, submit };
}

export type Composer = ReturnType<typeof useComposer>;
