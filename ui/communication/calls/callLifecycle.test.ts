import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ENDED_CARD_MS } from './callManager';
import { ANSWER, candidate, OFFER, outgoing, ringIn, setup } from './testCalls';
import { FakeStream, FakeTrack } from './testMedia';

let errors: ReturnType<typeof vi.spyOn>;
let warnings: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  warnings = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('receiving a call', () => {
  it('rings, keeps candidates sent while ringing, and answers with them applied', async () => {
    const h = setup();
    h.manager.handleIncomingOffer('in-1', 'video', 'u-ana', 'Ana', OFFER);
    expect(h.manager.call).toMatchObject({ direction: 'incoming', status: 'ringing' });
    expect(h.tones.startRingtone).toHaveBeenCalledOnce();
    await h.manager.handleIceCandidate(candidate(1), 'in-1');
    expect(errors).not.toHaveBeenCalled();

    await h.manager.acceptCall();
    expect(h.getUserMedia).toHaveBeenCalledWith({ audio: true, video: true });
    expect(h.peer().remote).toEqual({ type: 'offer', sdp: 'v=0 remote offer' });
    expect(h.peer().candidates.map((entry) => entry.candidate)).toEqual(['candidate:1']);
    const [answer] = h.ofType('call_answer') as { call_id: string; sdp: string }[];
    expect(answer?.call_id).toBe('in-1');
    expect(JSON.parse(answer?.sdp ?? '')).toEqual({ type: 'answer', sdp: 'v=0 answer' });
    expect(h.manager.call?.status).toBe('connecting');
  });

  it.each([
    { name: 'is not JSON', offer: 'garbage' },
    { name: 'marks a group but has no description', offer: '{"type":"offer","groupCall":true}' },
    { name: 'is an answer', offer: ANSWER },
  ])('turns the call down at once when the offer $name', ({ offer }) => {
    const h = setup();
    h.manager.handleIncomingOffer('in-1', 'voice', 'u-ana', 'Ana', offer);
    expect(warnings).toHaveBeenCalled();
    expect(h.ofType('call_hangup')).toEqual([{ call_id: 'in-1' }]);
    expect(h.tones.startRingtone).not.toHaveBeenCalled();
    expect(h.manager.call).toBeNull();
  });

  it('ends the call with a hang-up when the connection refuses the offer', async () => {
    const h = setup({
      preparePeer: (peer) => {
        peer.refuseRemote = true;
      },
    });
    await ringIn(h);
    expect(errors).toHaveBeenCalledWith('Failed to set remote description:', expect.any(Error));
    expect(h.ofType('call_hangup')).toEqual([{ call_id: 'in-1' }]);
    expect(h.captured[0]?.tracks.every((track) => track.stopped)).toBe(true);
    expect(h.peer().closed).toBe(true);
    expect(h.manager.call).toBeNull();
  });

  it('answers a second offer busy and keeps the current call', async () => {
    const h = setup();
    await ringIn(h);
    h.manager.handleIncomingOffer('in-2', 'video', 'u-cy', 'Cy', OFFER);
    expect(h.ofType('call_hangup')).toEqual([{ call_id: 'in-2', reason: 'busy' }]);
    expect(h.manager.call).toMatchObject({ callId: 'in-1', status: 'connecting' });
    expect(h.peer().closed).toBe(false);
  });

  it('declines with a hang-up and clears at once', () => {
    const h = setup();
    h.manager.handleIncomingOffer('in-1', 'voice', 'u-ana', 'Ana', OFFER);
    h.manager.rejectCall();
    expect(h.ofType('call_hangup')).toEqual([{ call_id: 'in-1' }]);
    expect(h.tones.stopAll).toHaveBeenCalled();
    expect(h.manager.call).toBeNull();
  });

  it('stops ringing quietly when another window answered', () => {
    const h = setup();
    h.manager.handleIncomingOffer('in-1', 'voice', 'u-ana', 'Ana', OFFER);
    h.manager.handleCallEnded('in-1', 'answered_elsewhere');
    expect(h.manager.call).toBeNull();
    expect(h.seen.some((call) => call?.status === 'ended')).toBe(false);
    expect(h.tones.playEnd).not.toHaveBeenCalled();
    expect(h.sent).toEqual([]);
  });
});

describe('ending', () => {
  it('shows an end from the other side for 3 s, with media and connection released', async () => {
    vi.useFakeTimers();
    const h = setup();
    await ringIn(h, 'video');
    h.peer().emitTrack(new FakeStream([new FakeTrack('audio')]));
    h.tick(65_000);
    h.manager.handleCallEnded('in-1');
    expect(h.manager.call).toMatchObject({
      status: 'ended',
      activeAt: 10_000,
      endedAt: 75_000,
      localStream: null,
      remoteStream: null,
    });
    expect(h.captured[0]?.tracks.every((track) => track.stopped)).toBe(true);
    expect(h.peer().closed).toBe(true);
    expect(h.tones.playEnd).toHaveBeenCalledOnce();
    expect(h.ofType('call_hangup')).toEqual([]);
    vi.advanceTimersByTime(ENDED_CARD_MS - 1);
    expect(h.manager.call?.status).toBe('ended');
    vi.advanceTimersByTime(1);
    expect(h.manager.call).toBeNull();
  });

  it('ignores an end for another call', async () => {
    const h = setup();
    await ringIn(h);
    h.manager.handleCallEnded('someone-else');
    expect(h.manager.call?.status).toBe('connecting');
    expect(h.peer().closed).toBe(false);
  });

  it('clears a local hang-up at once, without the ended card', async () => {
    const h = setup();
    await h.manager.startCall(outgoing());
    h.manager.endCall();
    expect(h.ofType('call_hangup')).toEqual([{ call_id: 'call-1' }]);
    expect(h.manager.call).toBeNull();
    expect(h.seen.some((call) => call?.status === 'ended')).toBe(false);
    expect(h.tones.playEnd).toHaveBeenCalledOnce();
  });

  it.each(['disconnected', 'failed'])(
    'clears the call without a hang-up when the connection is %s',
    async (state) => {
      const h = setup();
      await ringIn(h);
      h.peer().changeState(state);
      expect(h.manager.call).toBeNull();
      expect(h.ofType('call_hangup')).toEqual([]);
      expect(h.captured[0]?.tracks.every((track) => track.stopped)).toBe(true);
    },
  );
});

describe('microphone and camera', () => {
  it('flip the first track, keep it on the connection, and say whether it is now off', async () => {
    const h = setup();
    await h.manager.startCall(outgoing({ callType: 'video' }));
    const camera = h.captured[0]?.getVideoTracks()[0];
    expect(h.manager.toggleVideo()).toBe(true);
    expect(camera?.enabled).toBe(false);
    expect(h.manager.call?.cameraOff).toBe(true);
    expect(h.peer().added).toContain(camera);
    expect(h.manager.toggleVideo()).toBe(false);
    expect(h.manager.toggleMute()).toBe(true);
    expect(h.manager.call).toMatchObject({ muted: true, cameraOff: false });
  });

  it('answer false without such a track or without a call', async () => {
    const h = setup();
    expect(h.manager.toggleMute()).toBe(false);
    await h.manager.startCall(outgoing());
    expect(h.manager.toggleVideo()).toBe(false);
  });
});
