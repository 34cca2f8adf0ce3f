import { Send } from 'lucide-react';
import { useDeferredValue, useState } from 'react';
import { Field } from '../shared/formParts';
import {
  failureText,
  fieldClass,
  primaryButton,
  secondaryButton,
  smallButton,
} from '../shared/formStyles';
import { smsApi } from './api';
import { planBulk } from './bulkPlan';
import { GroupPicker } from './GroupPicker';
import { Notice } from './Notice';
import {
  parseRecipients,
  previewText,
  recipientCount,
  removeNumbers,
  variablesPayload,
  type RecipientValues,
} from './recipients';
import { SegmentCounter } from './SegmentCounter';
import { SenderField } from './SenderField';
import { refreshBalance, refreshMessages } from './smsStore';
import { useGroupToggle } from './useGroupToggle';
import { useSessionNotice } from './useSessionNotice';
import { VariablesTable } from './VariablesTable';

interface Props {
  orgId: string;
  senderIds: readonly string[];
  /** Units left, when the balance is known. */
  available: number | null;
  /** Changes when the composer's mode is switched, which clears the notice. */
  session: number;
}

const sample = (numbers: readonly string[]) =>
  numbers.slice(0, 3).join(', ') +
  (numbers.length > 3 ? ` and ${String(numbers.length - 3)} more` : '');

/** One template to many numbers, with each recipient's values for its {{variables}}. */
export function ComposeBulk({ orgId, senderIds, available, session }: Props) {
  const firstSender = senderIds[0] ?? '';
  const [text, setText] = useState('');
  const [template, setTemplate] = useState('');
  const [sender, setSender] = useState(firstSender);
  const [values, setValues] = useState<RecipientValues>({});
  const [picking, setPicking] = useState(false);
  const [sending, setSending] = useState(false);
  const [notice, setNotice] = useSessionNotice(session);
  const groups = useGroupToggle(text, setText);
  const chosenSender = senderIds.includes(sender) ? sender : firstSender;

  // Long lists are worked out a moment after typing, so the boxes stay quick.
  const deferredText = useDeferredValue(text);
  const deferredTemplate = useDeferredValue(template);
  const deferredValues = useDeferredValue(values);
  const plan = planBulk(deferredText, deferredTemplate, deferredValues, available);
  const typedCount = parseRecipients(deferredText).length;
  const first = plan.recipients[0];
  const ready = text.trim() !== '' && template.trim() !== '';

  const setValue = (recipient: string, variable: string, value: string) => {
    setValues((current) => ({
      ...current,
      [recipient]: { ...current[recipient], [variable]: value },
    }));
  };

  const send = async () => {
    // Works out the plan from what is typed now, not the deferred copy.
    const now = planBulk(text, template, values, available);
    if (now.recipients.length === 0 || template.trim() === '') return;
    if (now.problem !== null) {
      // The problem is on screen already unless the typing just made it.
      setNotice(now.problem === plan.problem ? null : { tone: 'error', text: now.problem });
      return;
    }
    setSending(true);
    setNotice(null);
    try {
      const result = await smsApi.sendBulk(orgId, {
        recipients: now.recipients,
        message: template.trim(),
        ...(chosenSender === '' ? {} : { sender_id: chosenSender }),
        ...(now.variables.length === 0
          ? {}
          : { variables: variablesPayload(now.recipients, now.variables, values) }),
      });
      const removed =
        now.duplicates === 0
          ? ''
          : ` (${String(now.duplicates)} duplicate number${now.duplicates === 1 ? '' : 's'} removed)`;
      setNotice({
        tone: 'success',
        text: `Batch ${result.batch_id}: ${String(result.sent_count)} sent, ${String(result.failed_count)} failed out of ${String(result.total_messages)}${removed}`,
      });
      setText('');
      setTemplate('');
      setSender(firstSender);
      setValues({});
      groups.reset();
      void refreshMessages(orgId);
      void refreshBalance(orgId);
    } catch (error) {
      setNotice({ tone: 'error', text: failureText(error, 'Failed to send bulk SMS') });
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
      <Field label="Recipients *">
        <textarea
          className={`${fieldClass} min-h-28 font-mono`}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
          }}
          placeholder={'255712345678\n255754900321, 255687112233'}
        />
      </Field>
      <div className="flex flex-wrap items-center gap-3 text-xs text-muted-foreground">
        <span data-testid="recipient-count">{recipientCount(typedCount)}</span>
        {plan.duplicates > 0 && (
          <span>{`${String(plan.duplicates)} duplicate${plan.duplicates === 1 ? '' : 's'} will be removed`}</span>
        )}
        {plan.invalid.length > 0 && (
          <button
            type="button"
            className={smallButton}
            onClick={() => {
              setText(removeNumbers(parseRecipients(text), plan.invalid).join('\n'));
            }}
          >
            {`Remove ${String(plan.invalid.length)} invalid`}
          </button>
        )}
        <button
          type="button"
          className={secondaryButton}
          onClick={() => {
            setPicking(true);
          }}
        >
          📋 Select from Group
        </button>
      </div>
      {groups.notice !== null && !picking && (
        <Notice tone={groups.notice.tone}>{groups.notice.text}</Notice>
      )}
      <Field label="Message Template *">
        <textarea
          className={`${fieldClass} min-h-28`}
          value={template}
          onChange={(event) => {
            setTemplate(event.target.value);
          }}
          placeholder="Hello {{name}}, your balance is {{balance}}"
        />
      </Field>
      <SegmentCounter
        text={template.trim()}
        note={
          plan.recipients.length === 0
            ? undefined
            : `about ${plan.cost.toLocaleString()} units for all recipients${plan.variables.length > 0 ? ` (longest message ${String(plan.longestParts)} part${plan.longestParts === 1 ? '' : 's'})` : ''}`
        }
      />
      {plan.variables.length > 0 && plan.recipients.length > 0 && (
        <>
          <VariablesTable
            recipients={plan.recipients}
            variables={plan.variables}
            values={values}
            onChange={setValue}
          />
          {plan.missing.length > 0 && (
            <Notice tone="warning">
              {`${plan.missing.length.toLocaleString()} recipient${plan.missing.length === 1 ? ' has' : 's have'} no value for some variables (${sample(plan.missing)}); those places will be left empty.`}
            </Notice>
          )}
          <div className="rounded-md border bg-muted/40 p-3 text-sm">
            <p className="mb-1 text-xs font-medium text-muted-foreground">Preview</p>
            <p className="whitespace-pre-wrap" data-testid="bulk-preview">
              {previewText(deferredTemplate, first === undefined ? {} : deferredValues[first])}
            </p>
          </div>
        </>
      )}
      <SenderField value={chosenSender} onChange={setSender} senderIds={senderIds} />
      {plan.problem !== null && ready && <Notice tone="error">{plan.problem}</Notice>}
      {notice !== null && <Notice tone={notice.tone}>{notice.text}</Notice>}
      <div>
        <button type="submit" className={primaryButton} disabled={sending || !ready}>
          <Send className="h-4 w-4" aria-hidden />
          {sending ? 'Sending...' : 'Send Bulk SMS'}
        </button>
      </div>
      {picking && (
        <GroupPicker
          loadGroups={groups.loadGroups}
          selected={groups.selected}
          busy={groups.busy}
          notice={groups.notice}
          onToggle={groups.toggle}
          onClose={() => {
            setPicking(false);
          }}
        />
      )}
    </form>
  );
}
