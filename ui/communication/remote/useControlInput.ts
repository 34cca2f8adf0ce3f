import { useEffect, type RefObject } from 'react';
import { buttonName, framePointOver, keyMessage, scrollMessage } from './inputCapture';
import type { ControlMessage, MouseButton } from './types';

/**
 * Turns the supporter's pointer and keys over the viewer area into control messages. Keys never
 * reach the supporter's own interface while the area has focus. Anything still held when the
 * area loses focus, the pointer capture ends, or the viewer goes is let go with an "up".
 */
export function useControlInput(
  areaRef: RefObject<HTMLElement | null>,
  videoRef: RefObject<HTMLVideoElement | null>,
  send: (message: ControlMessage) => void,
  active: boolean,
): void {
  useEffect(() => {
    const area = areaRef.current;
    const video = videoRef.current;
    if (!active || area === null || video === null) return;
    const heldButtons = new Set<MouseButton>();
    const heldKeys = new Map<string, KeyboardEvent>();
    let lastPoint: { x: number; y: number; video_width?: number; video_height?: number } = {
      x: 0,
      y: 0,
    };

    const pointAt = (event: MouseEvent) => {
      const point = framePointOver(video, event);
      if (point !== null) lastPoint = point;
      return point;
    };
    const releaseButtons = () => {
      for (const button of heldButtons) {
        send({ type: 'mouse_click', button, action: 'up', ...lastPoint });
      }
      heldButtons.clear();
    };
    const releaseKeys = () => {
      for (const event of heldKeys.values()) send(keyMessage(event, 'up'));
      heldKeys.clear();
    };

    const onMove = (event: PointerEvent) => {
      const point = pointAt(event);
      if (point !== null) send({ type: 'mouse_move', ...point, ts: Date.now() });
    };
    const onDown = (event: PointerEvent) => {
      event.preventDefault();
      area.focus();
      try {
        // Keeps the release coming here when it happens outside the area.
        area.setPointerCapture(event.pointerId);
      } catch {
        // Not a pointer the page may capture: the release may go elsewhere; blur covers it.
      }
      const point = pointAt(event);
      if (point === null) return;
      const button = buttonName(event.button);
      heldButtons.add(button);
      send({ type: 'mouse_click', button, action: 'down', ...point });
    };
    const onUp = (event: PointerEvent) => {
      const point = pointAt(event) ?? lastPoint;
      const button = buttonName(event.button);
      if (!heldButtons.delete(button)) return;
      send({ type: 'mouse_click', button, action: 'up', ...point });
    };
    const onWheel = (event: WheelEvent) => {
      event.preventDefault();
      const message = scrollMessage(event);
      if (message.type === 'mouse_scroll' && (message.dx !== 0 || message.dy !== 0)) send(message);
    };
    const onContextMenu = (event: Event) => {
      event.preventDefault();
    };
    const onKey = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopPropagation();
      const id = event.code || event.key;
      if (event.type === 'keydown') {
        heldKeys.set(id, event);
        send(keyMessage(event, 'down'));
      } else {
        heldKeys.delete(id);
        send(keyMessage(event, 'up'));
      }
    };
    const onBlur = () => {
      releaseKeys();
      releaseButtons();
    };

    const listeners: [string, EventListener, AddEventListenerOptions?][] = [
      ['pointermove', onMove as EventListener],
      ['pointerdown', onDown as EventListener],
      ['pointerup', onUp as EventListener],
      ['pointercancel', releaseButtons],
      ['lostpointercapture', releaseButtons],
      ['wheel', onWheel as EventListener, { passive: false }],
      ['contextmenu', onContextMenu],
      ['keydown', onKey as EventListener],
      ['keyup', onKey as EventListener],
      ['blur', onBlur],
    ];
    for (const [type, listener, options] of listeners)
      area.addEventListener(type, listener, options);
    area.focus();
    return () => {
      for (const [type, listener] of listeners) area.removeEventListener(type, listener);
      onBlur();
    };
  }, [areaRef, videoRef, send, active]);
}
