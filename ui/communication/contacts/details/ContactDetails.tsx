import { Ban, MessageSquare, Pencil, Phone, Star, UserMinus, Video } from 'lucide-react';
import { useEffect, useState, type ReactNode } from 'react';
import { useStoreValue } from '../../../core/store/createStore';
import { callUser } from '../../calls';
import { chatStore } from '../../chat';
import { PRESENCE_DOT, presenceWords } from '../../presence/presence';
import { Avatar } from '../../shared/Avatar';
import { contactsApi } from '../contactsApi';
import { contactsStore } from '../contactsStore';
import { ContactEditor } from '../editor/ContactEditor';
import { loadContacts } from '../loading';
import { contactsScreen } from '../screenState';
import type { ContactDetails as Details, SelectedContact } from '../types';
import { blockUser, messageUser, removeFromContacts, toggleFavorite } from './contactActions';
import { Card, DetailCards, InfoLine } from './DetailCards';

const longDate = (iso: string | undefined): string => {
  if (iso === undefined) return '—';
  const date = new Date(iso);
  return Number.isNaN(date.getTime())
    ? '—'
    : date.toLocaleDateString(undefined, { year: 'numeric', month: 'long', day: 'numeric' });
};

function Action(props: {
  icon: ReactNode;
  label: string;
  onClick: () => void;
  disabled?: boolean;
  title?: string;
  active?: boolean;
}) {
  return (
    <button
      type="button"
      disabled={props.disabled}
      title={props.title ?? props.label}
      onClick={props.onClick}
      className={`flex min-w-[4.5rem] flex-col items-center gap-1.5 rounded-lg border px-3 py-2.5 text-xs font-medium transition-colors disabled:cursor-not-allowed disabled:opacity-40 ${
        props.active === true
          ? 'border-amber-400/60 bg-amber-400/10 text-amber-700 dark:text-amber-300'
          : 'bg-card hover:border-primary hover:bg-primary/5'
      }`}
    >
      {props.icon}
      {props.label}
    </button>
  );
}

function useDetails(contactId: string | null): Details | null {
  const version = useStoreValue(contactsScreen, (state) => state.detailsVersion);
  const key = `${contactId ?? ''}|${String(version)}`;
  const [loaded, setLoaded] = useState<{ key: string; details: Details } | null>(null);
  useEffect(() => {
    if (contactId === null) return;
    let live = true;
    contactsApi()
      .getContactDetails(contactId)
      .then(
        (details) => {
          if (live) setLoaded({ key, details });
        },
        (error: unknown) => {
          console.error('Failed to load contact details:', error);
        },
      );
    return () => {
      live = false;
    };
  }, [contactId, key]);
  // Keeps showing the previous details while the same contact's reload is on its way.
  if (contactId === null || loaded === null) return null;
  return loaded.key === key || loaded.details.id === contactId ? loaded.details : null;
}

/** One contact: who they are, how to reach them, and what can be done with them. */
export function ContactDetails({ selected }: { selected: SelectedContact }) {
  const { user, contactId } = selected;
  const presence = useStoreValue(chatStore, (state) =>
    user.id === '' ? undefined : state.presence[user.id],
  );
  const platform = useStoreValue(contactsStore, (state) =>
    user.id === '' ? undefined : state.contacts.find((entry) => entry.user.id === user.id),
  );
  const details = useDetails(contactId);
  const [editing, setEditing] = useState(false);
  const name = details?.display_name || user.display_name || user.username || 'Unknown';
  const reachable = user.id !== '' && presence !== undefined && presence !== 'offline';
  const callTitle = reachable ? undefined : 'User is offline';
  // Velmora users by "@" + username; address-book entries by their e-mail or phone as it is.
  const reach = !user.username ? '' : user.id === '' ? user.username : `@${user.username}`;

  return (
    <div className="flex h-full flex-col overflow-y-auto">
      <div className="mx-auto flex w-full max-w-2xl flex-col gap-5 px-6 py-8">
        <div className="flex flex-col items-center gap-2 text-center">
          <Avatar
            value={user.avatar_url ?? details?.avatar_url}
            name={name}
            size="xl"
            {...(user.id === '' ? {} : { presence: presence ?? 'offline' })}
          />
          <h2 className="mt-2 text-2xl font-semibold">{name}</h2>
          {reach !== '' ? <p className="text-sm text-muted-foreground">{reach}</p> : null}
          {user.id !== '' && presence !== undefined ? (
            <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
              <span
                aria-hidden
                className={`h-2 w-2 rounded-full ${PRESENCE_DOT[presence] ?? 'bg-slate-400'}`}
              />
              {presenceWords(presence)}
            </p>
          ) : null}
          {user.status_text ? (
            <p className="text-sm italic text-muted-foreground">&ldquo;{user.status_text}&rdquo;</p>
          ) : null}
        </div>

        <div className="flex flex-wrap justify-center gap-2">
          {user.id !== '' ? (
            <>
              <Action
                icon={<MessageSquare className="h-5 w-5" aria-hidden />}
                label="Message"
                onClick={() => void messageUser(user)}
              />
              <Action
                icon={<Phone className="h-5 w-5" aria-hidden />}
                label="Voice"
                disabled={!reachable}
                {...(callTitle === undefined ? {} : { title: callTitle })}
                onClick={() => {
                  callUser({ ...user, display_name: name }, user.id, 'voice');
                }}
              />
              <Action
                icon={<Video className="h-5 w-5" aria-hidden />}
                label="Video"
                disabled={!reachable}
                {...(callTitle === undefined ? {} : { title: callTitle })}
                onClick={() => {
                  callUser({ ...user, display_name: name }, user.id, 'video');
                }}
              />
            </>
          ) : null}
          {platform !== undefined ? (
            <Action
              icon={
                <Star
                  className={`h-5 w-5 ${platform.is_favorite === true ? 'fill-amber-400 text-amber-400' : ''}`}
                  aria-hidden
                />
              }
              label={platform.is_favorite === true ? 'Starred' : 'Star'}
              active={platform.is_favorite === true}
              onClick={() => void toggleFavorite(user.id, platform.is_favorite !== true)}
            />
          ) : null}
          {contactId !== null ? (
            <Action
              icon={<Pencil className="h-5 w-5" aria-hidden />}
              label="Edit"
              onClick={() => {
                setEditing(true);
              }}
            />
          ) : null}
        </div>

        <Card title="Contact Info">
          <InfoLine label="Username">{reach === '' ? '—' : reach}</InfoLine>
          {platform !== undefined ? (
            <InfoLine label="Contact since">{longDate(platform.added_at)}</InfoLine>
          ) : null}
          <InfoLine label="Encryption">Encrypted in transit (TLS)</InfoLine>
        </Card>

        {details !== null ? <DetailCards details={details} /> : null}

        {platform !== undefined ? (
          <Card title="Actions">
            <button
              type="button"
              onClick={() => void removeFromContacts(user.id)}
              className="flex items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm hover:bg-muted"
            >
              <UserMinus className="h-4 w-4 text-muted-foreground" aria-hidden />
              Remove from contacts
            </button>
            <button
              type="button"
              onClick={() => void blockUser(user.id)}
              className="flex items-center gap-2 rounded-md px-2 py-1.5 text-left text-sm text-destructive hover:bg-destructive/10"
            >
              <Ban className="h-4 w-4" aria-hidden />
              Block user
            </button>
          </Card>
        ) : null}
      </div>
      {editing && contactId !== null ? (
        <ContactEditor
          contactId={contactId}
          onClose={() => {
            setEditing(false);
          }}
          onSaved={() => {
            setEditing(false);
            contactsScreen.setState((state) => ({ detailsVersion: state.detailsVersion + 1 }));
            void loadContacts();
          }}
        />
      ) : null}
    </div>
  );
}
