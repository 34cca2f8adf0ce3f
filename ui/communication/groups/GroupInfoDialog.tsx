import { CalendarDays, Camera, FileText, Image, UserPlus, X } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { useStoreValue } from '../../core/store/createStore';
import { chatStore } from '../chat/chatStore';
import { canManage, partnerOf } from '../chat/titles';
import type { ChatMessage, Conversation } from '../chat/types';
import { isOnline, PRESENCE_DOT } from '../presence/presence';
import { Avatar } from '../shared/Avatar';
import { nameOf } from '../shared/names';
import { timeAgo } from '../shared/timeAgo';
import { AddMemberSearch } from './AddMemberSearch';
import { AvatarPickerDialog } from './AvatarPickerDialog';
import { applyChange, groups } from './groupChanges';
import { useConversation, useMemberContext, useMyRecord } from './hooks';
import { MemberList } from './MemberList';
import { counted, mediaCounts, onlineCount, type MemberContext } from './members';
import { NameEditor } from './NameEditor';

interface Props {
  conversationId: string;
  onClose: () => void;
}

const NO_MESSAGES: ChatMessage[] = [];

/** Saves a chosen picture; a failure becomes the rejection the picker shows. */
async function savePicture(work: () => Promise<unknown>): Promise<void> {
  const failure = await applyChange(
    work,
    'Failed to update avatar:',
    'The picture could not be saved. Please try again.',
  );
  if (failure !== null) throw new Error(failure);
}

function Section({
  title,
  action,
  children,
}: {
  title: string;
  action?: ReactNode;
  children: ReactNode;
}) {
  return (
    <section className="flex flex-col gap-2 border-t pt-4">
      <div className="flex min-h-8 items-center justify-between gap-2">
        <h4 className="text-xs font-semibold uppercase tracking-wide text-muted-foreground">
          {title}
        </h4>
        {action}
      </div>
      {children}
    </section>
  );
}

function SharedMedia({ messages }: { messages: readonly ChatMessage[] }) {
  const { photos, files } = mediaCounts(messages);
  const tile = 'flex items-center gap-3 rounded-lg bg-muted/60 px-3 py-2.5 text-sm';
  return (
    <Section title="Shared Media">
      <div className="grid grid-cols-2 gap-2">
        <div className={tile}>
          <span className="flex h-8 w-8 items-center justify-center rounded-md bg-primary/10 text-primary">
            <Image aria-hidden="true" className="h-4 w-4" />
          </span>
          <span className="font-medium">{counted(photos, 'photo')}</span>
        </div>
        <div className={tile}>
          <span className="flex h-8 w-8 items-center justify-center rounded-md bg-primary/10 text-primary">
            <FileText aria-hidden="true" className="h-4 w-4" />
          </span>
          <span className="font-medium">{counted(files, 'file')}</span>
        </div>
      </div>
    </Section>
  );
}

/** A picture that managers click to change: it shows a camera badge. */
function PictureButton({
  label,
  onClick,
  children,
}: {
  label: string;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      onClick={onClick}
      className="group relative rounded-full outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 focus-visible:ring-offset-card"
    >
      {children}
      <span className="absolute bottom-0 right-0 flex h-8 w-8 items-center justify-center rounded-full border-2 border-card bg-primary text-primary-foreground shadow transition-transform group-hover:scale-110">
        <Camera aria-hidden="true" className="h-4 w-4" />
      </span>
    </button>
  );
}

interface DetailsProps {
  conversation: Conversation;
  context: MemberContext;
  /** The picture picker for the group's picture, or the user's own. */
  onPickPicture: () => void;
  /** What comes between the heading and the lower section. */
  children: ReactNode;
}

function GroupDetails({ conversation, context, onPickPicture, children }: DetailsProps) {
  const [adding, setAdding] = useState(false);
  const manager = canManage(conversation, context.myId);
  const name = conversation.name || 'Group';
  const picture = <Avatar value={conversation.avatar_url} name={name} size="xl" group />;
  return (
    <>
      <div className="flex flex-col items-center gap-2 text-center">
        {manager ? (
          <PictureButton label="Change group picture" onClick={onPickPicture}>
            {picture}
          </PictureButton>
        ) : (
          picture
        )}
        <NameEditor
          shown={name}
          stored={conversation.name ?? ''}
          editable={manager}
          onSave={(next) =>
            applyChange(
              () => groups.rename(conversation.id, next),
              'Failed to update name:',
              'The name could not be saved. Please try again.',
            )
          }
        />
        <p className="text-sm text-muted-foreground">
          {counted(conversation.members.length, 'member')} ·{' '}
          {onlineCount(conversation.members, context)} online
        </p>
      </div>
      {children}
      <Section
        title={`Members (${conversation.members.length})`}
        action={
          manager ? (
            <button
              type="button"
              aria-expanded={adding}
              onClick={() => {
                setAdding((was) => !was);
              }}
              className="inline-flex items-center gap-1 rounded-md px-2 py-1 text-sm font-medium text-primary hover:bg-primary/10"
            >
              {adding ? (
                <X aria-hidden="true" className="h-4 w-4" />
              ) : (
                <UserPlus aria-hidden="true" className="h-4 w-4" />
              )}
              {adding ? 'Close' : 'Add'}
            </button>
          ) : null
        }
      >
        {adding && <AddMemberSearch conversation={conversation} placeholder="Search users..." />}
        <MemberList conversation={conversation} context={context} />
      </Section>
    </>
  );
}

function ContactDetails({ conversation, context, onPickPicture, children }: DetailsProps) {
  const me = useMyRecord();
  const partner = partnerOf(conversation, context.myId);
  const user = partner === undefined ? undefined : context.users[partner.user_id];
  const name = user?.display_name || 'Contact';
  const online = partner !== undefined && isOnline(context.presence[partner.user_id]);
  const myName = context.myId === null ? '' : nameOf(context.users, context.myId);
  return (
    <>
      <div className="flex flex-col items-center gap-2 text-center">
        <Avatar
          value={user?.avatar_url}
          name={name}
          size="xl"
          presence={online ? 'online' : undefined}
        />
        <h3 className="max-w-full truncate text-xl font-semibold">{name}</h3>
        <p className="flex items-center gap-2 text-sm text-muted-foreground">
          {user?.username ? <span>@{user.username}</span> : null}
          {user?.username ? <span aria-hidden="true">·</span> : null}
          <span className="inline-flex items-center gap-1.5">
            <span
              aria-hidden="true"
              className={`h-2 w-2 rounded-full ${(online ? PRESENCE_DOT.online : PRESENCE_DOT.offline) ?? ''}`}
            />
            {online ? 'Online' : 'Offline'}
          </span>
        </p>
      </div>
      {children}
      <Section title="Your Profile">
        <div className="flex items-center gap-3">
          <PictureButton label="Change your profile picture" onClick={onPickPicture}>
            <Avatar value={me?.avatar_url} name={myName} size="lg" />
          </PictureButton>
          <p className="text-sm text-muted-foreground">
            Click the avatar to change your profile picture
          </p>
        </div>
      </Section>
    </>
  );
}

/** "Group Info" or "Contact Info" for a conversation. */
export function GroupInfoDialog({ conversationId, onClose }: Props) {
  const conversation = useConversation(conversationId);
  const context = useMemberContext();
  const messages = useStoreValue(chatStore, (state) => state.messages[conversationId]);
  const me = useStoreValue(chatStore, (state) =>
    context.myId === null ? undefined : state.users[context.myId],
  );
  const [picker, setPicker] = useState<'group' | 'mine' | null>(null);
  const isGroup = conversation?.conversation_type === 'group';

  if (conversation === undefined) {
    return (
      <DialogFrame title="Group Info" onClose={onClose} closeOnOutsideClick>
        <p className="py-6 text-center text-sm text-muted-foreground">
          This conversation is no longer available.
        </p>
      </DialogFrame>
    );
  }

  const media = <SharedMedia messages={messages ?? NO_MESSAGES} />;
  const created = conversation.created_at === undefined ? '' : timeAgo(conversation.created_at);

  return (
    <DialogFrame
      title={isGroup ? 'Group Info' : 'Contact Info'}
      onClose={onClose}
      closeOnOutsideClick={picker === null}
    >
      <div className="-mx-6 flex max-h-[min(70vh,42rem)] flex-col gap-4 overflow-y-auto px-6">
        {isGroup ? (
          <GroupDetails
            conversation={conversation}
            context={context}
            onPickPicture={() => {
              setPicker('group');
            }}
          >
            {media}
          </GroupDetails>
        ) : (
          <ContactDetails
            conversation={conversation}
            context={context}
            onPickPicture={() => {
              setPicker('mine');
            }}
          >
            {media}
          </ContactDetails>
        )}
        {created !== '' && (
          <p className="flex items-center justify-center gap-1.5 border-t pt-3 text-xs text-muted-foreground">
            <CalendarDays aria-hidden="true" className="h-3.5 w-3.5" />
            {isGroup ? 'Group created' : 'Conversation started'} {created}
          </p>
        )}
      </div>
      {picker === 'group' && (
        <AvatarPickerDialog
          current={conversation.avatar_url}
          name={conversation.name || 'Group'}
          group
          onChoose={(value) => savePicture(() => groups.setPicture(conversation.id, value))}
          onClose={() => {
            setPicker(null);
          }}
        />
      )}
      {picker === 'mine' && (
        <AvatarPickerDialog
          current={me?.avatar_url}
          name={context.myId === null ? '' : nameOf(context.users, context.myId)}
          onChoose={(value) =>
            savePicture(async () => {
              const record = await groups.setMyPicture(value);
              if (typeof record.id === 'string') chatStore.getState().cacheUsers([record]);
            })
          }
          onClose={() => {
            setPicker(null);
          }}
        />
      )}
    </DialogFrame>
  );
}
