import { Send } from 'lucide-react';
import { useState } from 'react';
import { Field, TextInput } from '../shared/formParts';
import { failureText, fieldClass, primaryButton } from '../shared/formStyles';
import { smsApi } from './api';
import { Notice } from './Notice';
import { MAX_DIGITS, MIN_DIGITS } from './recipients';
import { withinPartLimit } from './rules';
import { SegmentCounter } from './SegmentCounter';
import { SenderField } from './SenderField';
import { refreshBalance, refreshMessages } from './smsStore';
import { useSessionNotice } from './useSessionNotice';

interface Props {
  orgId: string;
  senderIds: readonly string[];
  onOpenSettings: () => void;
  /** Changes when the composer's mode is switched, which clears the notice. */
  session: number;
}

/** One message to one number. */
export function ComposeSingle({ orgId, senderIds, onOpenSettings, session }: Props) {
  const firstSender = senderIds[0] ?? '';
  const [recipient, setRecipient] = useState('');
  const [message, setMessage] = useState('');
  const [sender, setSender] = useState(firstSender);
  const [sending, setSending] = useState(false);
  const [notice, setNotice] = useSessionNotice(session);
  const chosenSender = senderIds.includes(sender) ? sender : firstSender;

  const send = async () => {
    const to = recipient.trim();
    const text = message.trim();
    if (to === '' || text === '') return;
    const digits = to.replace(/\D/g, '').length;
    if (digits < MIN_DIGITS || digits > MAX_DIGITS) {
      setNotice({
        tone: 'error',
        text: `Enter the recipient as an international number of ${String(MIN_DIGITS)} to ${String(MAX_DIGITS)} digits, e.g. 255712345678.`,
      });
      return;
    }
    if (!withinPartLimit(text)) {
      setNotice({ tone: 'error', text: 'The message is too long to send. Shorten it first.' });
      return;
    }
    setSending(true);
    setNotice(null);
    try {
      const result = await smsApi.sendSingle(orgId, to, text, chosenSender);
      setNotice({ tone: 'success', text: `SMS sent to ${result.recipient} (${result.status})` });
      setRecipient('');
      setMessage('');
      setSender(firstSender);
      void refreshMessages(orgId);
      void refreshBalance(orgId);
    } catch (error) {
      setNotice({ tone: 'error', text: failureText(error, 'Failed to send SMS') });
    } finally {
      setSending(false);
    }
  };

  return (
    <form
      className="flex flex-col gap-3"
      onSubmit={(event) => {
        event.preventDefault();
        void send();
      }}
    >
      <Field label="Recipient *">
        <TextInput
          value={recipient}
          onChange={setRecipient}
          placeholder="e.g. 255712345678"
          inputMode="tel"
        />
      </Field>
      <Field label="Message *">
        <textarea
          className={`${fieldClass} min-h-28`}
          value={message}
          onChange={(event) => {
            setMessage(event.target.value);
          }}
          placeholder="Type your message..."
        />
      </Field>
      <SegmentCounter text={message.trim()} />
      <SenderField
        value={chosenSender}
        onChange={setSender}
        senderIds={senderIds}
        onOpenSettings={onOpenSettings}
      />
      {notice !== null && <Notice tone={notice.tone}>{notice.text}</Notice>}
      <div>
        <button
          type="submit"
          className={primaryButton}
          disabled={sending || recipient.trim() === '' || message.trim() === ''}
        >
          <Send className="h-4 w-4" aria-hidden />
          {sending ? 'Sending...' : 'Send SMS'}
        </button>
      </div>
    </form>
  );
}
