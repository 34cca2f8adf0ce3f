import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ANSWER, candidate, OFFER, outgoing, setup } from './testCalls';
import { asStream, deferred, FakeStream, FakeTrack } from './testMedia';

let errors: ReturnType<typeof vi.spyOn>;
let warnings: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  warnings = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('placing a call', () => {
  it.each([
    {
      options: outgoing({ callType: 'video', group: 'Team', conversationId: 'conv-9' }),
      video: true,
      offerExtras: { groupCall: true, group: 'Team' },
      payloadExtras: { conversation_id: 'conv-9' },
    },
    { options: outgoing(), video: false, offerExtras: {}, payloadExtras: {} },
  ])(
    'captures media, offers it and rings back ($options.callType)',
    async ({ options, video, offerExtras, payloadExtras }) => {
      const h = setup();
      await h.manager.startCall(options);
      expect(h.getUserMedia).toHaveBeenCalledWith({ audio: true, video });
      expect(h.peer().configuration).toEqual({ iceServers: [] });
      expect(h.peer().added).toEqual(h.captured[0]?.tracks);
      const [payload] = h.ofType('call_offer') as Record<string, unknown>[];
      expect(payload).toEqual({
        call_id: 'call-1',
        callee_id: 'u-bob',
        call_type: options.callType,
        sdp: expect.any(String) as unknown,
        ...payloadExtras,
      });
      expect(JSON.parse(String(payload?.sdp))).toEqual({
        type: 'offer',
        sdp: 'v=0 offer',
        ...offerExtras,
      });
      expect(h.tones.startRingback).toHaveBeenCalledOnce();
      expect(h.manager.call).toMatchObject({
        direction: 'outgoing',
        status: 'ringing',
        peerName: options.peerName,
      });
    },
  );

  it('holds candidates found before the offer went out, then sends each one at once', async () => {
    const gate = deferred<undefined>();
    const h = setup({
      preparePeer: (peer) => {
        peer.offerGate = gate.promise;
      },
    });
    const placing = h.manager.startCall(outgoing());
    await vi.waitFor(() => {
      expect(h.peers).toHaveLength(1);
    });
    // Nothing may reach the callee before the offer does.
    h.peer().emitCandidate({ candidate: 'candidate:early', sdpMid: '0', sdpMLineIndex: 0 });
    expect(h.ofType('ice_candidate')).toEqual([]);
    gate.resolve(undefined);
    await placing;
    h.peer().emitCandidate({ candidate: 'candidate:late', sdpMid: '0', sdpMLineIndex: 0 });
    h.peer().emitCandidate(null);
    expect(h.sent.map((message) => message.type)).toEqual([
      'call_offer',
      'ice_candidate',
      'ice_candidate',
    ]);
    const texts = h
      .ofType('ice_candidate')
      .map((payload) => JSON.parse((payload as { candidate: string }).candidate) as unknown);
    expect(texts).toMatchObject([
      { candidate: 'candidate:early' },
      { candidate: 'candidate:late' },
    ]);
  });

  it('without media, logs and hangs up the call it had announced', async () => {
    const h = setup();
    h.getUserMedia.mockRejectedValueOnce(new Error('Permission denied'));
    await h.manager.startCall(outgoing());
    expect(errors).toHaveBeenCalledWith('Failed to get media:', expect.any(Error));
    expect(h.ofType('call_hangup')).toEqual([{ call_id: 'call-1' }]);
    expect(h.peers).toHaveLength(0);
    expect(h.manager.call).toBeNull();
  });

  it('stops media that arrives after the call was already ended', async () => {
    const h = setup();
    const media = deferred<MediaStream>();
    h.getUserMedia.mockReturnValueOnce(media.promise);
    const placing = h.manager.startCall(outgoing());
    h.manager.endCall();
    const late = new FakeStream([new FakeTrack('audio')]);
    media.resolve(asStream(late));
    await placing;
    expect(late.tracks[0]?.stopped).toBe(true);
    expect(h.peers).toHaveLength(0);
    expect(h.sent.map((message) => message.type)).toEqual(['call_hangup']);
  });

  it('hangs up a running call before placing the next, releasing its media and connection', async () => {
    const h = setup();
    await h.manager.startCall(outgoing());
    await h.manager.startCall(outgoing({ callId: 'call-2', peerId: 'u-cy', peerName: 'Cy' }));
    expect(h.ofType('call_hangup')).toEqual([{ call_id: 'call-1' }]);
    expect(h.captured[0]?.tracks.every((track) => track.stopped)).toBe(true);
    expect(h.peer(0).closed).toBe(true);
    expect(h.manager.call).toMatchObject({ callId: 'call-2', peerName: 'Cy' });
  });

  it('clears the call without ringing when the offer cannot be sent', async () => {
    const h = setup({ connected: false });
    await h.manager.startCall(outgoing());
    expect(h.manager.call).toBeNull();
    expect(h.peer().closed).toBe(true);
    expect(h.tones.startRingback).not.toHaveBeenCalled();
  });
});

describe('the answer and remote candidates', () => {
  it('applies the answer, then the candidates that came before it, in order', async () => {
    const h = setup();
    await h.manager.startCall(outgoing());
    await h.manager.handleIceCandidate(candidate(1), 'call-1');
    await h.manager.handleIceCandidate(candidate(2), 'call-1');
    expect(h.peer().candidates).toEqual([]);
    await h.manager.handleAnswer(ANSWER, 'call-1');
    expect(h.tones.stopAll).toHaveBeenCalled();
    expect(h.manager.call?.status).toBe('connecting');
    expect(h.peer().remote).toEqual({ type: 'answer', sdp: 'v=0 remote answer' });
    await h.manager.handleIceCandidate(candidate(3), 'call-1');
    expect(h.peer().candidates.map((entry) => entry.candidate)).toEqual([
      'candidate:1',
      'candidate:2',
      'candidate:3',
    ]);
    expect(errors).not.toHaveBeenCalled();
  });

  it.each([
    { name: 'for another call', text: ANSWER, callId: 'other' },
    { name: 'that is not JSON', text: '{"type":"answer",', callId: 'call-1' },
    { name: 'without a description', text: '{"type":"answer"}', callId: 'call-1' },
    { name: 'of the wrong type', text: OFFER, callId: 'call-1' },
  ])('ignores an answer $name', async ({ text, callId }) => {
    const h = setup();
    await h.manager.startCall(outgoing());
    await h.manager.handleAnswer(text, callId);
    expect(h.peer().remoteCalls).toBe(0);
    expect(h.manager.call?.status).toBe('ringing');
  });

  it('takes only the first answer, and only logs when it cannot be applied', async () => {
    const h = setup();
    await h.manager.startCall(outgoing());
    h.peer().refuseRemote = true;
    await h.manager.handleAnswer(ANSWER, 'call-1');
    await h.manager.handleAnswer(ANSWER, 'call-1');
    expect(h.peer().remoteCalls).toBe(1);
    expect(errors).toHaveBeenCalledWith('Failed to set remote description:', expect.any(Error));
    expect(h.ofType('call_hangup')).toEqual([]);
    expect(h.manager.call?.status).toBe('connecting');
  });

  it.each(['not json', '[]', '{"sdpMid":"0"}', '{"candidate":5}', '{"candidate":"c","sdpMid":4}'])(
    'logs and ignores the unreadable candidate %s',
    async (text) => {
      const h = setup();
      await h.manager.startCall(outgoing());
      await h.manager.handleAnswer(ANSWER, 'call-1');
      await h.manager.handleIceCandidate(text, 'call-1');
      expect(h.peer().candidates).toEqual([]);
      expect(warnings).toHaveBeenCalled();
      expect(h.manager.call?.status).toBe('connecting');
    },
  );

  it('ignores candidates for another call', async () => {
    const h = setup();
    await h.manager.startCall(outgoing());
    await h.manager.handleAnswer(ANSWER, 'call-1');
    await h.manager.handleIceCandidate(candidate(1), 'old-call');
    expect(h.peer().candidates).toEqual([]);
  });

  it('becomes active on the first remote track, with one connect tone', async () => {
    const h = setup();
    await h.manager.startCall(outgoing({ callType: 'video' }));
    await h.manager.handleAnswer(ANSWER, 'call-1');
    h.tick(500);
    const remote = new FakeStream([new FakeTrack('audio'), new FakeTrack('video')]);
    h.peer().emitTrack(remote);
    h.peer().emitTrack(remote);
    expect(h.manager.call).toMatchObject({ status: 'active', activeAt: 10_500 });
    expect(h.tones.playConnect).toHaveBeenCalledOnce();
    const held = h.manager.call?.remoteStream as unknown as FakeStream;
    expect(held.tracks).toEqual(remote.tracks);
  });
});
