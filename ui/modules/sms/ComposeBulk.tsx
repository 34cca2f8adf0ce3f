import { useDeferredValue, useState } from 'react';
import { Field } from '../shared/formParts';
import { fieldClass, secondaryButton, smallButton } from '../shared/formStyles';
import { smsApi } from './api';
import { planBulk } from './bulkPlan';
import { ComposeForm, MessageBox, SendArea } from './ComposeParts';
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
import { useComposer } from './useComposer';
import { useGroupToggle } from './useGroupToggle';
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
  const [text, setText] = useState('');
  const [template, setTemplate] = useState('');
  const [values, setValues] = useState<RecipientValues>({});
  const [picking, setPicking] = useState(false);
  const composer = useComposer(orgId, senderIds, session);
  const groups = useGroupToggle(text, setText);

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
      composer.setNotice(
        now.problem === plan.problem ? null : { tone: 'error', text: now.problem },
      );
      return;
    }
    const sender = composer.chosenSender;
    await composer.submit(async () => {
      const result = await smsApi.sendBulk(orgId, {
        recipients: now.recipients,
        message: template.trim(),
        ...(sender === '' ? {} : { sender_id: sender }),
        ...(now.variables.length === 0
          ? {}
          : { variables: variablesPayload(now.recipients, now.variables, values) }),
      });
      setText('');
      setTemplate('');
      setValues({});
      groups.reset();
      const removed =
        now.duplicates === 0
          ? ''
          : ` (${String(now.duplicates)} duplicate number${now.duplicates === 1 ? '' : 's'} removed)`;
      return `Batch ${result.batch_id}: ${String(result.sent_count)} sent, ${String(result.failed_count)} failed out of ${String(result.total_messages)}${removed}`;
    }, 'Failed to send bulk SMS');
  };

  return (
    <ComposeForm onSend={send}>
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
      <MessageBox
        label="Message Template *"
        value={template}
        onChange={setTemplate}
        placeholder="Hello {{name}}, your balance is {{balance}}"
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
      <SendArea
        composer={composer}
        label="Send Bulk SMS"
        ready={ready}
        problem={ready ? plan.problem : null}
      />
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
    </ComposeForm>
  );
}
