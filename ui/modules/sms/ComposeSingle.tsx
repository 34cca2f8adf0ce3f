import { useState } from 'react';
import { Field, TextInput } from '../shared/formParts';
import { smsApi } from './api';
import { ComposeForm, MessageBox, SendArea } from './ComposeParts';
import { MAX_DIGITS, MIN_DIGITS } from './recipients';
import { withinPartLimit } from './rules';
import { useComposer } from './useComposer';

interface Props {
  orgId: string;
  senderIds: readonly string[];
  onOpenSettings: () => void;
  /** Changes when the composer's mode is switched, which clears the notice. */
  session: number;
}

/** One message to one number. */
export function ComposeSingle({ orgId, senderIds, onOpenSettings, session }: Props) {
  const [recipient, setRecipient] = useState('');
  const [message, setMessage] = useState('');
  const composer = useComposer(orgId, senderIds, session);

  const send = async () => {
    const to = recipient.trim();
    const text = message.trim();
    if (to === '' || text === '') return;
    const digits = to.replace(/\D/g, '').length;
    if (digits < MIN_DIGITS || digits > MAX_DIGITS) {
      composer.setNotice({
        tone: 'error',
        text: `Enter the recipient as an international number of ${String(MIN_DIGITS)} to ${String(MAX_DIGITS)} digits, e.g. 255712345678.`,
      });
      return;
    }
    if (!withinPartLimit(text)) {
      composer.setNotice({
        tone: 'error',
        text: 'The message is too long to send. Shorten it first.',
      });
      return;
    }
    await composer.submit(async () => {
      const result = await smsApi.sendSingle(orgId, to, text, composer.chosenSender);
      setRecipient('');
      setMessage('');
      return `SMS sent to ${result.recipient} (${result.status})`;
    }, 'Failed to send SMS');
  };

  return (
    <ComposeForm onSend={send}>
      <Field label="Recipient *">
        <TextInput
          value={recipient}
          onChange={setRecipient}
          placeholder="e.g. 255712345678"
          inputMode="tel"
        />
      </Field>
      <MessageBox
        label="Message *"
        value={message}
        onChange={setMessage}
        placeholder="Type your message..."
      />
      <SendArea
        composer={composer}
        label="Send SMS"
        ready={recipient.trim() !== '' && message.trim() !== ''}
        onOpenSettings={onOpenSettings}
      />
    </ComposeForm>
  );
}
