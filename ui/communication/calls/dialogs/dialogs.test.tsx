import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authStore } from '../../../core/auth/authStore';
import { chatStore } from '../../chat/chatStore';
import { contactsStore } from '../../contacts';
import type { ChatUser } from '../../chat/types';
import { deferred } from '../testMedia';
import { callManager } from '../windowCallManager';
import { ScheduleCallDialog } from './ScheduleCallDialog';
import { StartCallDialog } from './StartCallDialog';

const client = vi.hoisted(() => ({
  request:
    vi.fn<(path: string, options?: { method?: string; body?: string }) => Promise<unknown>>(),
  requestList: vi.fn<(path: string) => Promise<unknown[]>>(),
}));
vi.mock('../../../core/api/client', () => ({ api: client }));

const person = (n: number): ChatUser => {
  const id = `u${String(n).padStart(2, '0')}`;
  return { id, display_name: `Person ${id}`, username: id };
};

let contacts: () => Promise<unknown[]>;
let found: unknown[];

beforeEach(() => {
  vi.clearAllMocks();
  vi.useFakeTimers({ shouldAdvanceTime: true });
  vi.setSystemTime(new Date(2026, 2, 5, 10, 0));
  authStore.setState({ userId: 'me' });
  chatStore.getState().reset();
  contactsStore.getState().reset();
  contacts = () => Promise.reject(new Error('HTTP 404'));
  vi.spyOn(console, 'debug').mockImplementation(() => undefined);
  found = [];
  client.requestList.mockImplementation((path) =>
    path === '/contacts' ? contacts() : Promise.resolve(found),
  );
});
afterEach(() => {
  vi.useRealTimers();
});

const user = () => userEvent.setup({ advanceTimers: vi.advanceTimersByTime.bind(vi) });
const list = () => screen.getByTestId('participant-list');
const listed = () =>
  within(list())
    .queryAllByRole('button')
    .map((row) => row.textContent);

function scrollTo(top: number) {
  const element = list();
  Object.defineProperty(element, 'scrollHeight', { value: 2000, configurable: true });
  Object.defineProperty(element, 'clientHeight', { value: 224, configurable: true });
  element.scrollTop = top;
  fireEvent.scroll(element);
}

describe('participant picker', () => {
  it('shows contacts 20 at a time, 20 more near the end of the list', async () => {
    const book = deferred<unknown[]>();
    contacts = () => book.promise;
    render(<StartCallDialog onClose={vi.fn()} />);
    expect(screen.getByText('Loading contacts...')).toBeInTheDocument();
    await act(async () => {
      book.resolve(Array.from({ length: 45 }, (_, index) => ({ user: person(index + 1) })));
      await book.promise;
    });
    expect(screen.getByText('Contacts (45)')).toBeInTheDocument();
    expect(listed()).toHaveLength(20);
    scrollTo(1000);
    expect(listed()).toHaveLength(20);
    scrollTo(1730);
    expect(listed()).toHaveLength(40);
    scrollTo(1730);
    expect(listed()).toHaveLength(45);
  });

  it('searches candidates at once and other users once typing pauses', async () => {
    const cache = [
      { id: 'ana', display_name: 'Ana Lima', username: 'ana' },
      { id: 'zoe', display_name: 'Zoe Ray', username: 'zr' },
    ];
    chatStore.getState().cacheUsers(cache);
    chatStore.getState().setConversations(
      cache.map(({ id }) => ({
        id: `c-${id}`,
        conversation_type: 'direct',
        members: [{ user_id: 'me' }, { user_id: id }],
        updated_at: '',
      })),
    );
    chatStore.getState().updatePresence('ana', 'online');
    found = [{ id: 'me' }, { id: 'ana' }, { id: 'zed', display_name: 'Zed Lane', username: 'zl' }];
    const typing = user();
    render(<StartCallDialog onClose={vi.fn()} />);
    await screen.findByText('Contacts (2)');
    expect(listed()).toEqual(['ALAna Lima@anaOnline', 'ZRZoe Ray@zr']);

    await typing.type(screen.getByPlaceholderText('Search contacts...'), 'A');
    expect(screen.queryByText(/^Contacts/)).not.toBeInTheDocument();
    expect(listed()).toEqual(['ALAna Lima@anaOnline', 'ZRZoe Ray@zr']);
    await typing.type(screen.getByPlaceholderText('Search contacts...'), 'n');
    expect(listed()).toEqual(['ALAna Lima@anaOnline']);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(300);
    });
    expect(client.requestList).toHaveBeenCalledWith('/users/search?q=An', {}, expect.any(Function));
    await screen.findByText('Other Users');
    expect(listed()).toEqual(['ALAna Lima@anaOnline', 'ZLZed Lane@zl']);

    await typing.click(screen.getByRole('button', { name: /Ana Lima/ }));
    expect(screen.getByRole('list', { name: 'Chosen' })).toHaveTextContent('Ana Lima');
    expect(screen.getByText('No contacts match your search')).toBeInTheDocument();
    await typing.click(screen.getByRole('button', { name: 'Remove Ana Lima' }));
    expect(screen.queryByRole('list', { name: 'Chosen' })).not.toBeInTheDocument();
  });

  it('says when there is nobody to offer', async () => {
    render(<StartCallDialog onClose={vi.fn()} />);
    expect(await screen.findByText('No contacts available')).toBeInTheDocument();
  });
});

describe('start a call', () => {
  it('calls the first chosen person by voice or video once someone is chosen', async () => {
    contacts = () => Promise.resolve([{ user: person(1) }, { user: person(2) }]);
    const startCall = vi.spyOn(callManager, 'startCall').mockResolvedValue(undefined);
    const onClose = vi.fn();
    const clicks = user();
    render(<StartCallDialog onClose={onClose} />);
    const video = screen.getByRole('button', { name: 'Video' });
    expect(video).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Voice' })).toBeDisabled();
    await clicks.click(await screen.findByRole('button', { name: /Person u02/ }));
    await clicks.click(screen.getByRole('button', { name: /Person u01/ }));
    await clicks.click(video);
    expect(startCall).toHaveBeenCalledWith(
      expect.objectContaining({ peerId: 'u02', peerName: 'Group call (2)', callType: 'video' }),
    );
    expect(onClose).toHaveBeenCalledOnce();
  });
});

describe('schedule a call', () => {
  async function fillIn(clicks: ReturnType<typeof user>) {
    chatStore.getState().cacheUsers([{ id: 'ana', display_name: 'Ana Lima' }]);
    chatStore.getState().setConversations([
      {
        id: 'c-ana',
        conversation_type: 'direct',
        members: [{ user_id: 'me' }, { user_id: 'ana' }],
        updated_at: '',
      },
    ]);
    const onScheduled = vi.fn(() => Promise.resolve());
    const onClose = vi.fn();
    render(<ScheduleCallDialog orgId="org-1" onClose={onClose} onScheduled={onScheduled} />);
    const submit = screen.getByRole('button', { name: 'Schedule Call' });
    await clicks.click(await screen.findByRole('button', { name: /Ana Lima/ }));

    await clicks.click(screen.getByRole('button', { name: 'Date *' }));
    const calendar = screen.getByRole('dialog', { name: 'Choose a date' });
    expect(within(calendar).getAllByText(/^(Mo|Tu|We|Th|Fr|Sa|Su)$/)[0]).toHaveTextContent('Mo');
    expect(within(calendar).getByRole('button', { name: '04 Mar 2026' })).toBeDisabled();
    expect(within(calendar).getByRole('button', { name: '01 Apr 2026' })).toBeDisabled();
    await clicks.click(within(calendar).getByRole('button', { name: '06 Mar 2026' }));
    expect(screen.getByRole('button', { name: 'Date *' })).toHaveTextContent('06 Mar 2026');
    expect(submit).toBeDisabled();

    await clicks.click(screen.getByRole('button', { name: 'Time *' }));
    await clicks.click(screen.getByRole('button', { name: /^14:30\s*Afternoon/ }));
    await clicks.click(screen.getByRole('switch', { name: 'Auto-trigger call' }));
    expect(submit).toBeEnabled();
    return { submit, onClose, onScheduled };
  }

  it('posts the meeting as a reminder at the chosen local time', async () => {
    const clicks = user();
    const answer = deferred<unknown>();
    client.request.mockReturnValue(answer.promise);
    const { submit, onClose, onScheduled } = await fillIn(clicks);
    await clicks.click(submit);
    expect(submit).toHaveTextContent('Scheduling...');
    const [path, options] = client.request.mock.calls[0] ?? [];
    expect(path).toBe('/orgs/org-1/reminders');
    expect(JSON.parse(options?.body ?? '')).toMatchObject({
      title: 'Scheduled call with Ana Lima',
      body: 'Participants: Ana Lima',
      source_type: 'scheduled_call',
      fire_at: new Date(2026, 2, 6, 14, 30).toISOString(),
      metadata: {
        participants: [{ id: 'ana', display_name: 'Ana Lima' }],
        call_type: 'video',
        auto_trigger: true,
      },
    });
    await act(async () => {
      answer.resolve({ id: 'r1' });
      await answer.promise;
    });
    expect(onClose).toHaveBeenCalledOnce();
    expect(onScheduled).toHaveBeenCalledOnce();
  });

  it('logs a refusal and lets the user try again', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    client.request.mockRejectedValue(new Error('HTTP 500'));
    const clicks = user();
    const { submit, onClose } = await fillIn(clicks);
    await clicks.click(submit);
    await waitFor(() => {
      expect(error).toHaveBeenCalledWith('Failed to schedule call:', expect.any(Error));
    });
    expect(screen.getByRole('alert')).toHaveTextContent('could not be scheduled');
    expect(submit).toBeEnabled();
    expect(onClose).not.toHaveBeenCalled();
  });
});
