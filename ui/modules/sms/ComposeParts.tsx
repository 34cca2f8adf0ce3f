import { Send } from 'lucide-react';
import type { ReactNode } from 'react';
import { Field } from '../shared/formParts';
import { fieldClass, primaryButton } from '../shared/formStyles';
import { Notice } from './Notice';
import { SegmentCounter } from './SegmentCounter';
import { SenderField } from './SenderField';
import type { Composer } from './useComposer';

/** The composer's form: pressing Enter in a box or the send button sends. */
export function ComposeForm({
  onSend,
  children,
}: {
  onSend: () => Promise<void>;
  children: ReactNode;
}) {
  return (
    <form
      className="flex flex-col gap-3"
      onSubmit={(event) => {
        event.preventDefault();
        void onSend();
      }}
    >
      {children}
    </form>
  );
}

/** The message box with its count of characters and parts under it. */
export function MessageBox(props: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder: string;
  /** Added to the count, such as what sending to everyone costs. */
  note?: string;
}) {
  return (
    <>
      <Field label={props.label}>
        <textarea
          className={`${fieldClass} min-h-28`}
          value={props.value}
          onChange={(event) => {
            props.onChange(event.target.value);
          }}
          placeholder={props.placeholder}
        />
      </Field>
      <SegmentCounter text={props.value.trim()} note={props.note} />
    </>
  );
}

/** The sender ID, what stands in the way, the last notice and the send button. */
export function SendArea(props: {
  composer: Composer;
  label: string;
  /** Whether everything needed is typed. */
  ready: boolean;
  /** Why the message cannot go as it stands. */
  problem?: string | null;
  onOpenSettings?: () => void;
}) {
  const { composer } = props;
  return (
    <>
      <SenderField
        value={composer.chosenSender}
        onChange={composer.setSender}
        senderIds={composer.senderIds}
        onOpenSettings={props.onOpenSettings}
      />
      {props.problem != null && <Notice tone="error">{props.problem}</Notice>}
      {composer.notice !== null && (
        <Notice tone={composer.notice.tone}>{composer.notice.text}</Notice>
      )}
      <div>
        <button type="submit" className={primaryButton} disabled={composer.sending || !props.ready}>
          <Send className="h-4 w-4" aria-hidden />
          {composer.sending ? 'Sending...' : props.label}
        </button>
      </div>
    </>
  );
}
