import { Mail, X } from 'lucide-react';
import { useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { SearchableDropdown } from '../shared/SearchableDropdown';
import { SelectDropdown } from '../shared/SelectDropdown';
import { helpdeskApi } from './api';
import { AttachmentPicker } from './attachments';
import { EmailPicker } from './EmailPicker';
import { descriptionFromMessages } from './emailTicket';
import { useAttachments } from './useAttachments';
import { priorityLabel } from './format';
import { ticketProblem } from './ticketRules';
import { PRIORITIES, type NewTicket } from './types';

interface Props {
  orgId: string;
  onClose: () => void;
  onCreated: () => void;
}

const PRIORITY_OPTIONS = PRIORITIES.map((value) => ({ value, label: priorityLabel(value) }));

const input = 'w-full rounded-md border px-2 py-1.5 text-sm';

export function NewTicketDialog({ orgId, onClose, onCreated }: Props) {
  const [title, setTitle] = useState('');
  const [description, setDescription] = useState('');
  const [priority, setPriority] = useState('medium');
  const [categoryId, setCategoryId] = useState('');
  const [assigneeId, setAssigneeId] = useState('');
  const [sending, setSending] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const [picking, setPicking] = useState(false);
  const [linked, setLinked] = useState<string | null>(null);
  const files = useAttachments();
  const problem = ticketProblem(title, description);

  const submit = async () => {
    setSending(true);
    setFailure(null);
    try {
      const attachments = await files.uploadAll();
      if (attachments === null) return;
      const body: NewTicket = {
        title: title.trim(),
        description: description.trim(),
        priority,
        ...(categoryId === '' ? {} : { category_id: categoryId }),
        ...(assigneeId === '' ? {} : { assignee_id: assigneeId }),
        ...(attachments.length === 0 ? {} : { attachments }),
      };
      await helpdeskApi.createTicket(orgId, body);
      onCreated();
      onClose();
    } catch (error) {
      console.error('[Helpdesk] Failed to create ticket:', error);
      setFailure(error instanceof Error ? error.message : 'The ticket could not be created.');
    } finally {
      setSending(false);
    }
  };

  const searchCategories = async (text: string) =>
    (await helpdeskApi.listHelpdeskCategories(orgId, text.trim())).map((category) => ({
      value: category.id,
      label: category.name,
    }));
  const searchAgents = async (text: string) =>
    (await helpdeskApi.listActiveHelpdeskAgents(orgId, text.trim())).map((agent) => ({
      value: agent.user_id,
      label: agent.display_name || agent.username,
      sublabel: agent.role,
    }));

  return (
    <DialogFrame title="New Ticket" onClose={onClose}>
      <form
        className="flex w-[32rem] max-w-full flex-col gap-3"
        onSubmit={(event) => {
          event.preventDefault();
          if (title.trim() !== '' && problem === null) void submit();
        }}
      >
        <div className="flex flex-wrap items-center gap-2">
          <button
            type="button"
            className="inline-flex items-center gap-1 rounded-md border px-2 py-1 text-sm hover:bg-muted"
            onClick={() => {
              setPicking(true);
            }}
          >
            <Mail className="h-4 w-4" aria-hidden />
            Create from Email
          </button>
          {linked !== null && (
            <span className="inline-flex items-center gap-1 rounded-full bg-muted px-2 py-0.5 text-xs">
              {`Linked: ${linked}`}
              <button
                type="button"
                aria-label="Remove linked email"
                onClick={() => {
                  setLinked(null);
                }}
              >
                <X className="h-3 w-3" aria-hidden />
              </button>
            </span>
          )}
        </div>
        <label className="flex flex-col gap-1 text-sm">
          Title
          <input
            className={input}
            value={title}
            onChange={(event) => {
              setTitle(event.target.value);
            }}
            placeholder="Brief summary of the issue"
          />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          Description
          <textarea
            className={`${input} min-h-[7rem]`}
            value={description}
            onChange={(event) => {
              setDescription(event.target.value);
            }}
            placeholder="Describe the problem..."
          />
        </label>
        <div className="grid grid-cols-3 gap-2 text-sm">
          <div className="flex flex-col gap-1">
            Priority
            <SelectDropdown
              value={priority}
              onChange={setPriority}
              options={PRIORITY_OPTIONS}
              aria-label="Priority"
            />
          </div>
          <div className="flex flex-col gap-1">
            Category
            <SearchableDropdown
              value={categoryId}
              onChange={setCategoryId}
              onSearch={searchCategories}
              placeholder="Search category..."
              aria-label="Category"
            />
          </div>
          <div className="flex flex-col gap-1">
            Assignee
            <SearchableDropdown
              value={assigneeId}
              onChange={setAssigneeId}
              onSearch={searchAgents}
              placeholder="Search agent..."
              aria-label="Assignee"
            />
          </div>
        </div>
        <AttachmentPicker state={files} />
        {(problem ?? failure) !== null && (
          <p role="alert" className="text-sm text-red-600">
            {problem ?? failure}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <button type="button" className="rounded-md border px-3 py-1.5 text-sm" onClick={onClose}>
            Cancel
          </button>
          <button
            type="submit"
            className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50"
            disabled={sending || title.trim() === '' || problem !== null}
          >
            Create Ticket
          </button>
        </div>
      </form>
      {picking && (
        <EmailPicker
          orgId={orgId}
          onClose={() => {
            setPicking(false);
          }}
          onPick={(thread, messages) => {
            const subject = thread.subject || '(No Subject)';
            setTitle(thread.subject ?? '');
            setLinked(subject);
            const text = descriptionFromMessages(messages);
            if (text !== null) setDescription(text);
            setPicking(false);
          }}
        />
      )}
    </DialogFrame>
  );
}
