import { beforeEach, describe, expect, it, vi } from 'vitest';
import { RealtimeDispatcher } from '../../core/realtime/dispatcher';
import { registerCallHandlers } from './callHandlers';

const OFFER = JSON.stringify({ type: 'offer', sdp: 'v=0' });
const GROUP_OFFER = JSON.stringify({ type: 'offer', sdp: 'v=0', groupCall: true, group: 'Design' });

function setup() {
  const manager = {
    handleIncomingOffer: vi.fn(),
    handleAnswer: vi.fn(() => Promise.resolve()),
    handleIceCandidate: vi.fn(() => Promise.resolve()),
    handleCallEnded: vi.fn(),
  };
  const dispatcher = new RealtimeDispatcher(() => undefined);
  const stop = registerCallHandlers(dispatcher, manager);
  const calls = () =>
    Object.values(manager).reduce((sum, handler) => sum + handler.mock.calls.length, 0);
  return { manager, dispatcher, stop, calls };
}

let warn: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

describe('call signalling events', () => {
  it.each([
    { caller: { id: 'ana', display_name: 'Ana Lima' }, sdp: OFFER, name: 'Ana Lima' },
    { caller: { id: 'ana', display_name: 'Ana Lima' }, sdp: GROUP_OFFER, name: 'Design' },
    { caller: { id: 'ana' }, sdp: OFFER, name: 'User' },
  ])('rings for an incoming call named "$name"', ({ caller, sdp, name }) => {
    const { manager, dispatcher } = setup();
    dispatcher.dispatch({
      type: 'incoming_call',
      payload: { call_id: 'c1', caller, call_type: 'video', sdp },
    });
    expect(manager.handleIncomingOffer).toHaveBeenCalledWith('c1', 'video', 'ana', name, sdp);
  });

  it('hands answers, candidates and ends to the manager with their call ids', () => {
    const { manager, dispatcher } = setup();
    dispatcher.dispatch({ type: 'call_answered', payload: { call_id: 'c1', sdp: 'answer' } });
    dispatcher.dispatch({ type: 'ice_candidate', payload: { call_id: 'c1', candidate: 'cand' } });
    dispatcher.dispatch({ type: 'call_ended', payload: { call_id: 'c1', reason: 'busy' } });
    // Fields beside `type` count when there is no payload.
    dispatcher.dispatch({ type: 'call_ended', call_id: 'c2' });
    expect(manager.handleAnswer).toHaveBeenCalledWith('answer', 'c1');
    expect(manager.handleIceCandidate).toHaveBeenCalledWith('cand', 'c1');
    expect(manager.handleCallEnded.mock.calls).toEqual([
      ['c1', 'busy'],
      ['c2', undefined],
    ]);
  });

  it.each([
    ['incoming_call', { call_id: 'c1', caller: { id: 'ana' }, call_type: 'video' }],
    ['incoming_call', { call_id: 'c1', caller: 'ana', call_type: 'video', sdp: OFFER }],
    ['incoming_call', { call_id: 'c1', caller: { id: 'ana' }, call_type: 'fax', sdp: OFFER }],
    ['call_answered', { sdp: 'answer' }],
    ['call_answered', { call_id: 'c1', sdp: { type: 'answer' } }],
    ['ice_candidate', { call_id: 'c1' }],
    ['call_ended', { call_id: 7 }],
  ])('drops a %s event that lacks what it needs: %j', (type, payload) => {
    const { dispatcher, calls } = setup();
    dispatcher.dispatch({ type, payload });
    expect(calls()).toBe(0);
    expect(warn).toHaveBeenCalledWith(`[Calls] Unreadable ${type} event dropped`);
  });

  it('stops handling events once removed', () => {
    const { dispatcher, stop, calls } = setup();
    stop();
    dispatcher.dispatch({ type: 'call_ended', payload: { call_id: 'c1' } });
    expect(calls()).toBe(0);
  });
});
