import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RemoteSupportOverlay } from './RemoteSupportOverlay';
import {
  FakeChannel,
  FakeStream,
  FakeTrack,
  managerHarness,
  settle,
  type ManagerHarness,
} from './testFakes';

let harness: ManagerHarness;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  harness = managerHarness();
  render(<RemoteSupportOverlay manager={harness.manager} />);
});
afterEach(() => {
  harness.bridge.uninstall();
  vi.useRealTimers();
});

const click = async (name: string) => {
  fireEvent.click(screen.getByRole('button', { name }));
  await act(settle);
};
const run = async (step: () => unknown) => {
  await act(async () => {
    await step();
    await settle();
  });
};

describe('target screens', () => {
  it('asks first, then shows the banner with the control switch and the way out', async () => {
    await run(() => {
      harness.manager.handleIncomingRequest('s1', 'Ana');
    });
    const dialog = screen.getByRole('dialog', { name: 'Remote Support Request' });
    expect(dialog).toHaveTextContent(
      'Ana wants to view your screen and provide remote assistance.',
    );
    expect(dialog).toHaveTextContent('Your screen will be shared. You can stop at any time.');
    expect(dialog).toHaveTextContent(
      'Remote control is OFF by default. You control when to enable it.',
    );

    await click('Allow Access');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    const banner = screen.getByRole('region', { name: 'Screen sharing' });
    expect(banner).toHaveTextContent('Your screen is being shared with Ana');
    expect(banner).not.toHaveTextContent('Remote control enabled');

    await click('Enable Control');
    expect(harness.api.setControl).toHaveBeenCalledWith('s1', true);
    expect(banner).toHaveTextContent('Remote control enabled');
    await click('Disable Control');
    expect(banner).not.toHaveTextContent('Remote control enabled');

    await click('Stop Sharing');
    expect(harness.api.end).toHaveBeenCalledWith('s1');
    expect(screen.queryByRole('region', { name: 'Screen sharing' })).not.toBeInTheDocument();
  });

  it('"Decline" sends the rejection and closes the dialog', async () => {
    await run(() => {
      harness.manager.handleIncomingRequest('s1', 'Ana');
    });
    await click('Decline');
    expect(harness.api.reject).toHaveBeenCalledWith('s1');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });
});

describe('supporter screens', () => {
  it('shows progress cards, and closing the waiting card gives the request up', async () => {
    let answer: (value: { id: string; sessionToken: string }) => void = () => undefined;
    harness.api.createSession.mockReturnValueOnce(new Promise((resolve) => (answer = resolve)));
    act(() => void harness.manager.requestSession('u-bo', 'Bo'));
    expect(screen.getByRole('status')).toHaveTextContent('Creating session...');

    await run(() => {
      answer({ id: 's1', sessionToken: 't' });
    });
    expect(screen.getByRole('status')).toHaveTextContent(
      'Waiting for approval...Bo needs to accept the request',
    );
    await click('Close');
    expect(harness.api.end).toHaveBeenCalledWith('s1');
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });

  it('shows an error card that goes by itself after 5 s', async () => {
    harness.api.createSession.mockRejectedValueOnce(new Error('HTTP 503'));
    await run(() => harness.manager.requestSession('u-bo', 'Bo'));
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Remote Support ErrorFailed to create session: HTTP 503',
    );
    await act(() => vi.advanceTimersByTimeAsync(5000));
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });

  it('shows the viewer from approval on, and sends pointer and keys as frame messages', async () => {
    const { manager } = harness;
    await run(() => manager.requestSession('u-bo', 'Bo'));
    await run(() => {
      manager.onSessionApproved('t');
    });
    const viewer = screen.getByRole('region', { name: 'Remote support viewer' });
    expect(viewer).toHaveTextContent('Remote Support — Bo');
    expect(viewer).toHaveTextContent('Connecting...');
    expect(viewer).toHaveTextContent('Waiting for screen share...');
    expect(viewer).toHaveTextContent('View Only');

    const channel = new FakeChannel('control');
    channel.readyState = 'open';
    const track = new FakeTrack('video');
    await run(() => {
      harness.peer().emitChannel(channel);
      harness.peer().emitTrack(track, new FakeStream([track]));
      manager.handleControlToggled(true);
    });
    expect(viewer).toHaveTextContent('00:00');
    expect(viewer).toHaveTextContent('Control ON');
    await act(() => vi.advanceTimersByTimeAsync(65_000));
    expect(viewer).toHaveTextContent('01:05');

    // A 1280×800 video in a 1000×1000 area: letterboxed, shown 1000×625 from y = 187.5.
    const video = viewer.querySelector('video');
    if (video === null) throw new Error('no video');
    Object.defineProperties(video, {
      videoWidth: { value: 1280 },
      videoHeight: { value: 800 },
    });
    video.getBoundingClientRect = () => ({ left: 0, top: 0, width: 1000, height: 1000 }) as DOMRect;
    const area = screen.getByLabelText('Remote screen');
    fireEvent.pointerDown(area, { clientX: 500, clientY: 500, button: 0 });
    fireEvent.pointerUp(area, { clientX: 1000, clientY: 20, button: 0 });
    fireEvent.keyDown(area, { key: 'A', code: 'KeyA', shiftKey: true });
    fireEvent.keyUp(area, { key: 'A', code: 'KeyA', shiftKey: true });
    fireEvent.wheel(area, { deltaX: 0, deltaY: 2.6, deltaMode: 0 });

    const space = { video_width: 1280, video_height: 800 };
    expect(channel.sent.map((text) => JSON.parse(text) as unknown)).toEqual([
      { type: 'mouse_click', button: 'left', action: 'down', x: 640, y: 400, ...space },
      { type: 'mouse_click', button: 'left', action: 'up', x: 1279, y: 0, ...space },
      { type: 'key_event', key: 'A', code: 'KeyA', action: 'down', modifiers: ['shift'] },
      { type: 'key_event', key: 'A', code: 'KeyA', action: 'up', modifiers: [] },
      { type: 'mouse_scroll', dx: 0, dy: 3 },
    ]);

    // Whatever is still held when the viewer loses focus is let go.
    fireEvent.keyDown(area, { key: 'Meta', code: 'MetaLeft', metaKey: true });
    fireEvent.blur(area);
    expect(channel.sent.slice(-2).map((text) => JSON.parse(text) as unknown)).toEqual([
      { type: 'key_event', key: 'Meta', code: 'MetaLeft', action: 'down', modifiers: ['meta'] },
      { type: 'key_event', key: 'Meta', code: 'MetaLeft', action: 'up', modifiers: [] },
    ]);

    await click('Disconnect');
    expect(harness.api.end).toHaveBeenCalledWith('s1');
    expect(screen.queryByRole('region', { name: 'Remote support viewer' })).toBeNull();
  });
});
