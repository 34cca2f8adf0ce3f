import { PenSquare, RefreshCw, Settings } from 'lucide-react';
import { useStoreValue } from '../../../core/store/createStore';
import { mailActions } from '../actions';
import { unreadBadge } from '../format';
import { emailStore } from '../store';
import { FOLDERS } from './criteria';

const iconButton =
  'rounded-md p-1.5 text-muted-foreground hover:bg-muted hover:text-foreground disabled:opacity-40';

interface MailSidebarProps {
  onCompose: () => void;
  onSettings: () => void;
}

/** The Mail screen's left column: the header, "Compose" and the folders. */
export function MailSidebar({ onCompose, onSettings }: MailSidebarProps) {
  const unread = useStoreValue(emailStore, (state) => state.unreadCount);
  const folder = useStoreValue(emailStore, (state) => state.activeFolder);
  const isLoading = useStoreValue(emailStore, (state) => state.isLoading);
  const hasAccount = useStoreValue(emailStore, (state) => state.accounts.length > 0);
  return (
    <nav
      aria-label="Mail folders"
      className="flex w-44 shrink-0 flex-col xl:w-52 gap-3 border-r bg-muted/20 px-3 py-4"
    >
      <div className="flex items-center gap-2 px-1">
        <h2 className="text-lg font-semibold">Mail</h2>
        {unread > 0 ? (
          <span
            data-testid="mail-unread-badge"
            className="rounded-full bg-primary px-1.5 py-0.5 text-[10px] font-semibold text-primary-foreground"
          >
            {unreadBadge(unread)}
          </span>
        ) : null}
        <span className="flex-1" />
        <button
          type="button"
          title="Mail Settings"
          aria-label="Mail Settings"
          onClick={onSettings}
          className={iconButton}
        >
          <Settings className="h-4 w-4" aria-hidden />
        </button>
        <button
          type="button"
          title="Refresh"
          aria-label="Refresh"
          disabled={isLoading}
          onClick={() => void mailActions.reload()}
          className={iconButton}
        >
          <RefreshCw className={`h-4 w-4 ${isLoading ? 'animate-spin' : ''}`} aria-hidden />
        </button>
      </div>
      <button
        type="button"
        onClick={onCompose}
        disabled={!hasAccount}
        title={hasAccount ? 'Compose' : 'Connect an email account first'}
        className="inline-flex items-center justify-center gap-2 rounded-lg bg-primary px-3 py-2 text-sm font-medium text-primary-foreground shadow-sm hover:bg-primary/90 disabled:opacity-50"
      >
        <PenSquare className="h-4 w-4" aria-hidden />
        Compose
      </button>
      <ul className="flex flex-col gap-0.5">
        {FOLDERS.map(({ key, label, icon: Icon }) => (
          <li key={key}>
            <button
              type="button"
              aria-current={folder === key ? 'page' : undefined}
              onClick={() => {
                emailStore.getState().setActiveFolder(key);
              }}
              className={`flex w-full items-center gap-2.5 rounded-md px-2.5 py-1.5 text-sm ${
                folder === key
                  ? 'bg-primary/10 font-medium text-primary'
                  : 'text-foreground/80 hover:bg-muted'
              }`}
            >
              <Icon className="h-4 w-4" aria-hidden />
              <span className="flex-1 text-left">{label}</span>
              {key === 'inbox' && unread > 0 ? (
                <span className="text-xs font-semibold">{unreadBadge(unread)}</span>
              ) : null}
            </button>
          </li>
        ))}
      </ul>
    </nav>
  );
}
