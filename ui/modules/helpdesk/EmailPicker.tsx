import { X } from 'lucide-react';
import { useEffect, useState } from 'react';
import { mailApi, type EmailMessage, type EmailThread } from '../../communication/mail';
import { age } from './format';
import { threadSender } from './emailTicket';

const mail = mailApi();

interface Props {
  orgId: string;
  onPick: (thread: EmailThread, messages: EmailMessage[]) => void;
  onClose: () => void;
}

/** "Select Email": up to 30 inbox threads of the organisation, searched as one types. */
export function EmailPicker({ orgId, onPick, onClose }: Props) {
  const [search, setSearch] = useState('');
  const [threads, setThreads] = useState<EmailThread[]>([]);

  useEffect(() => {
    let alive = true;
    mail
      .listThreads(orgId, { folder: 'inbox', limit: 30, search: search.trim() || null })
      .then((list) => {
        if (alive) setThreads(list);
      })
      .catch((error: unknown) => {
        console.error('[Helpdesk] Failed to load mail threads:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId, search]);

  const pick = async (thread: EmailThread) => {
    let messages: EmailMessage[] = [];
    try {
      messages = await mail.listMessages(orgId, thread.id, { limit: 5 });
    } catch (error) {
      console.error('[Helpdesk] Failed to read the mail thread:', error);
    }
    onPick(thread, messages);
  };

  return (
    <aside
      className="fixed inset-y-0 right-0 z-[60] flex w-96 flex-col gap-2 border-l bg-background p-3 shadow-xl"
      aria-label="Select Email"
    >
      <div className="flex items-center justify-between">
        <h3 className="font-semibold">Select Email</h3>
        <button type="button" aria-label="Close" onClick={onClose}>
          <X className="h-4 w-4" aria-hidden />
        </button>
      </div>
      <input
        className="rounded-md border px-2 py-1 text-sm"
        placeholder="Search emails..."
        value={search}
        onChange={(event) => {
          setSearch(event.target.value);
        }}
      />
      <ul className="flex-1 overflow-auto">
        {threads.map((thread) => (
          <li key={thread.id}>
            <button
              type="button"
              className="flex w-full flex-col items-start gap-0.5 border-b p-2 text-left text-sm hover:bg-muted"
              onClick={() => void pick(thread)}
            >
              <span className="flex w-full justify-between">
                <span className="font-medium">{threadSender(thread)}</span>
                <span className="text-xs text-muted-foreground">{age(thread.last_message_at)}</span>
              </span>
              <span>{thread.subject || '(No Subject)'}</span>
              <span className="line-clamp-1 text-xs text-muted-foreground">{thread.snippet}</span>
            </button>
          </li>
        ))}
      </ul>
    </aside>
  );
}
