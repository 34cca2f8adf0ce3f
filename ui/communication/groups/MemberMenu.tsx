import { EllipsisVertical, LoaderCircle, Shield, ShieldOff, UserMinus } from 'lucide-react';
import { useEffect, useRef, useState, type CSSProperties } from 'react';
import { useClickOutside } from '../../core/workspace/useClickOutside';
import { roleOf } from '../chat/titles';
import type { ConversationMember } from '../chat/types';
import { applyChange, groups } from './groupChanges';

interface Props {
  conversationId: string;
  member: ConversationMember;
  /** The member's name, for the button's label. */
  name: string;
  /** A failure's text, or null when an action starts. */
  onError: (text: string | null) => void;
}

const MENU_HEIGHT = 96;

/** Where the menu opens: under its button, or above it near the bottom of the window. */
function placeFor(button: HTMLElement): CSSProperties {
  const box = button.getBoundingClientRect();
  const right = Math.max(8, window.innerWidth - box.right);
  return box.bottom + MENU_HEIGHT + 8 > window.innerHeight
    ? { right, bottom: window.innerHeight - box.top + 4 }
    : { right, top: box.bottom + 4 };
}

const itemClass =
  'flex w-full items-center gap-2 rounded-sm px-2 py-1.5 text-left text-sm disabled:opacity-50';

/** A member's actions for a group's managers: admin role on or off, and removal. */
export function MemberMenu({ conversationId, member, name, onError }: Props) {
  const [place, setPlace] = useState<CSSProperties | null>(null);
  const [busy, setBusy] = useState(false);
  const wrapper = useRef<HTMLSpanElement>(null);
  const button = useRef<HTMLButtonElement>(null);
  const open = place !== null;
  const close = () => {
    setPlace(null);
  };
  useClickOutside(wrapper, close, open);

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setPlace(null);
    };
    const onMove = () => {
      setPlace(null);
    };
    document.addEventListener('keydown', onKey);
    window.addEventListener('resize', onMove);
    window.addEventListener('scroll', onMove, true);
    return () => {
      document.removeEventListener('keydown', onKey);
      window.removeEventListener('resize', onMove);
      window.removeEventListener('scroll', onMove, true);
    };
  }, [open]);

  const isAdmin = roleOf(member) === 'admin';

  const run = async (work: () => Promise<unknown>, failureLog: string, fallback: string) => {
    setPlace(null);
    setBusy(true);
    onError(null);
    const failure = await applyChange(work, failureLog, fallback);
    setBusy(false);
    if (failure !== null) onError(failure);
  };

  const toggleAdmin = () =>
    run(
      () => groups.setRole(conversationId, member.user_id, isAdmin ? 'member' : 'admin'),
      'Failed to update role:',
      'Could not change the role. Please try again.',
    );

  const remove = () =>
    run(
      () => groups.removeMember(conversationId, member.user_id),
      'Failed to remove member:',
      'Could not remove this member. Please try again.',
    );

  return (
    <span ref={wrapper} className="relative shrink-0">
      <button
        ref={button}
        type="button"
        title={`Actions for ${name}`}
        aria-label={`Actions for ${name}`}
        aria-haspopup="menu"
        aria-expanded={open}
        disabled={busy}
        onClick={() => {
          if (open || button.current === null) setPlace(null);
          else setPlace(placeFor(button.current));
        }}
        className="flex h-8 w-8 items-center justify-center rounded-md text-muted-foreground hover:bg-accent hover:text-foreground disabled:opacity-50"
      >
        {busy ? (
          <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />
        ) : (
          <EllipsisVertical aria-hidden="true" className="h-4 w-4" />
        )}
      </button>
      {place !== null && (
        <div
          role="menu"
          aria-label={`Actions for ${name}`}
          style={place}
          className="fixed z-[60] min-w-[11rem] rounded-md border bg-card p-1 text-card-foreground shadow-lg"
        >
          <button
            type="button"
            role="menuitem"
            onClick={() => void toggleAdmin()}
            className={`${itemClass} hover:bg-accent`}
          >
            {isAdmin ? (
              <ShieldOff aria-hidden="true" className="h-4 w-4 text-muted-foreground" />
            ) : (
              <Shield aria-hidden="true" className="h-4 w-4 text-muted-foreground" />
            )}
            {isAdmin ? 'Remove Admin' : 'Make Admin'}
          </button>
          <button
            type="button"
            role="menuitem"
            onClick={() => void remove()}
            className={`${itemClass} text-destructive hover:bg-destructive/10`}
          >
            <UserMinus aria-hidden="true" className="h-4 w-4" />
            Remove from group
          </button>
        </div>
      )}
    </span>
  );
}
