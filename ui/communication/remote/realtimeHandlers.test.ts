import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RealtimeDispatcher } from '../../core/realtime/dispatcher';
import { registerRemoteSupportHandlers } from './realtimeHandlers';
import { managerHarness, type ManagerHarness } from './testFakes';

let harness: ManagerHarness;
let dispatcher: RealtimeDispatcher;
let stop: () => void;
const names: Record<string, string> = { 'u-ana': 'Ana Lima' };

const event = (type: string, payload: unknown) => {
  dispatcher.dispatch({ type, payload });
};
const state = () => harness.manager.currentState();

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  harness = managerHarness();
  dispatcher = new RealtimeDispatcher(() => undefined);
  stop = registerRemoteSupportHandlers(dispatcher, harness.manager, (id) => names[id]);
});
afterEach(() => {
  stop();
  harness.bridge.uninstall();
});

describe('remote support events', () => {
  it.each([
    ['the name in the event', { admin_id: 'u-ana', admin_name: 'Ana (IT)' }, 'Ana (IT)'],
    ['the cached name', { admin_id: 'u-ana' }, 'Ana Lima'],
    ['a stand-in', { admin_id: 'u-unknown', admin_name: '' }, 'Someone'],
  ])('a request shows the supporter by %s', (_, fields, shown) => {
    event('remote_session_request', { session_id: 's1', ...fields });
    expect(state()).toMatchObject({ role: 'target', status: 'pending', peerName: shown });
  });

  it('ignores events of other sessions and events missing their fields', async () => {
    event('remote_session_request', { admin_name: 'Ana' });
    expect(state().status).toBe('idle');

    await harness.manager.requestSession('u-bo', 'Bo');
    event('remote_session_approved', { session_id: 'other', session_token: 't' });
    event('remote_session_ended', { session_id: 'other' });
    event('remote_session_rejected', {});
    event('remote_signal', { session_id: 's1', data: { sdp: 'x' } });
    event('remote_control_toggled', { session_id: 's1', enabled: 'yes' });
    expect(state()).toMatchObject({ status: 'pending', controlEnabled: false });
    expect(harness.peers).toEqual([]);

    event('remote_session_approved', { session_id: 's1', session_token: 't' });
    event('remote_control_toggled', { session_id: 's1', enabled: true });
    expect(state()).toMatchObject({ status: 'connecting', controlEnabled: true });
    event('remote_session_rejected', { session_id: 's1' });
    expect(state().status).toBe('idle');
  });

  it("keeps the target's answer that comes before the service's answer to the request", async () => {
    let answer: (created: { id: string; sessionToken: string }) => void = () => undefined;
    harness.api.createSession.mockReturnValueOnce(
      new Promise((resolve) => {
        answer = resolve;
      }),
    );
    const request = harness.manager.requestSession('u-bo', 'Bo');
    event('remote_session_approved', { session_id: 's9', session_token: 't' });
    event('remote_signal', {
      session_id: 's9',
      signal_type: 'offer',
      data: { type: 'offer', sdp: 'o' },
    });
    event('remote_session_ended', { session_id: 'older' });
    expect(state().status).toBe('requesting');

    answer({ id: 's9', sessionToken: 'tok' });
    await request;
    await vi.waitFor(() => {
      expect(harness.api.signal).toHaveBeenCalledWith('s9', 'answer', expect.anything());
    });
    expect(state()).toMatchObject({ sessionId: 's9', status: 'connecting' });
    expect(harness.peer().applied).toEqual(['remote:offer', 'local:answer']);
  });

  it('stops listening when stopped', () => {
    stop();
    event('remote_session_request', { session_id: 's1', admin_name: 'Ana' });
    expect(state().status).toBe('idle');
  });
});
