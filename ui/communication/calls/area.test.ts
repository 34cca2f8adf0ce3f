import { describe, expect, it, vi } from 'vitest';
import { realtime } from '../../core/realtime/channel';
import { realtimeDispatcher } from '../../core/realtime/dispatcher';
import { overlays, screens } from '../../core/workspace/slots';
import { runWorkspaceStartHooks } from '../../core/workspace/startHooks';
import { installCallsArea } from './area';
import { callManager } from './windowCallManager';

vi.mock('../../core/host/windowCommands', () => ({ bringToFront: vi.fn() }));

describe('calls area', () => {
  it('fills its slots and runs the signalling while the workspace is mounted', async () => {
    const send = vi.spyOn(realtime, 'send').mockReturnValue(true);
    installCallsArea();
    expect(screens.get('calls.list')).toBeDefined();
    expect(screens.get('calls.main')).toBeDefined();
    expect(overlays.get('call')).toBeDefined();

    const stop = runWorkspaceStartHooks();
    const offer = {
      type: 'incoming_call',
      payload: {
        call_id: 'in-1',
        caller: { id: 'ana', display_name: 'Ana' },
        call_type: 'voice',
        sdp: JSON.stringify({ type: 'offer', sdp: 'v=0' }),
      },
    };
    await vi.waitFor(() => {
      realtimeDispatcher.dispatch(offer);
      expect(callManager.call?.peerName).toBe('Ana');
    });

    // Leaving the workspace (signing out) hangs up and stops listening.
    stop();
    expect(callManager.call).toBeNull();
    expect(send).toHaveBeenCalledWith({ type: 'call_hangup', payload: { call_id: 'in-1' } });
    realtimeDispatcher.dispatch({ ...offer, payload: { ...offer.payload, call_id: 'in-2' } });
    expect(callManager.call).toBeNull();
  });
});
