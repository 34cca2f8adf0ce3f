import type { invoke } from '../../core/bridge/invoke';
import { clampDelta, parseControlMessage } from './controlMessages';
import { frameToScreen, type Point } from './coordinates';
import { createOnceLog, type OnceLog } from './onceLog';
import type { KeyEvent } from '../../core/bridge/commandTable';
import type { ControlMessage, MouseButton, PressAction, Size, Timers, VideoSpace } from './types';

export type HostInvoke = typeof invoke;

/**
 * Pointer moves and wheel steps reach the host at most this often: the latest position wins, the
 * wheel steps in between add up.
 */
export const MOTION_INTERVAL_MS = 8;
/** Presses (downs) accepted per second; ups of held input always pass. */
export const PRESS_BUDGET_PER_SECOND = 100;
/** Keys held down at once; a further new key is refused until one is let go. */
export const MAX_HELD_KEYS = 16;

export interface InjectorDeps {
  invoke: HostInvoke;
  /** The last captured frame's size and the screen's size in points; null while unknown. */
  geometry: () => { frame: Size | null; screen: Size | null };
  timers: Timers;
  now: () => number;
  log?: OnceLog;
}

interface HeldKey {
  key: string;
  code: string;
}

/**
 * Turns the supporter's control messages into host input commands on the target, while remote
 * control is on. It remembers what it pressed, and lets all of it go when control goes off, the
 * channel closes or the session ends, so no key or button stays down.
 */
export function createInputInjector(deps: InjectorDeps) {
  const log = deps.log ?? createOnceLog();
  let enabled = false;
  const heldButtons = new Set<MouseButton>();
  const heldKeys = new Map<string, HeldKey>();
  let pointer: Point | null = null;
  let pendingMove: Point | null = null;
  let pendingScroll: { dx: number; dy: number } | null = null;
  let motionTimer: unknown = null;
  let lastMotionAt = Number.NEGATIVE_INFINITY;
  let budgetStart = Number.NEGATIVE_INFINITY;
  let budgetUsed = 0;

  /** The host's refusals are ignored event by event (logged once per command); the session goes on. */
  const quietly = (command: string, call: Promise<unknown>): void => {
    call.catch((error: unknown) => {
      log(`host:${command}`, `${command} failed:`, error);
    });
  };
  const move = (point: Point) => {
    quietly('inject_mouse_move', deps.invoke('inject_mouse_move', { event: point }));
  };
  const scroll = (dx: number, dy: number) => {
    quietly('inject_mouse_scroll', deps.invoke('inject_mouse_scroll', { event: { dx, dy } }));
  };
  const press = (button: MouseButton, action: PressAction, at: Point) => {
    const event = { button, action, x: at.x, y: at.y };
    quietly('inject_mouse_click', deps.invoke('inject_mouse_click', { event }));
  };
  const key = (event: KeyEvent) => {
    quietly('inject_key_event', deps.invoke('inject_key_event', { event }));
  };

  const toScreen = (x: number, y: number, space: VideoSpace): Point | null => {
    const { frame, screen } = deps.geometry();
    if (frame === null || screen === null) {
      log('no-frame', 'Pointer input dropped: no frame captured yet');
      return null;
    }
    // Positions counted in a scaled-down video are scaled up into the frame first.
    const width = space.video_width ?? frame.width;
    const height = space.video_height ?? frame.height;
    return frameToScreen(
      { x: ((x + 0.5) * frame.width) / width - 0.5, y: ((y + 0.5) * frame.height) / height - 0.5 },
      frame,
      screen,
    );
  };

  /** Sends the latest pointer position and the wheel steps gathered since the last flush. */
  const flushMotion = (): void => {
    if (motionTimer !== null) deps.timers.clearTimeout(motionTimer);
    motionTimer = null;
    if (pendingMove === null && pendingScroll === null) return;
    lastMotionAt = deps.now();
    if (pendingMove !== null) {
      pointer = pendingMove;
      pendingMove = null;
      move(pointer);
    }
    if (pendingScroll !== null) {
      const { dx, dy } = pendingScroll;
      pendingScroll = null;
      if (dx !== 0 || dy !== 0) scroll(dx, dy);
    }
  };

  const scheduleMotion = (): void => {
    if (motionTimer !== null) return;
    const wait = lastMotionAt + MOTION_INTERVAL_MS - deps.now();
    if (wait <= 0) flushMotion();
    else motionTimer = deps.timers.setTimeout(flushMotion, wait);
  };

  /** Whether one more press fits this second's budget. */
  const withinBudget = (): boolean => {
    const now = deps.now();
    if (now - budgetStart >= 1000) {
      budgetStart = now;
      budgetUsed = 0;
    }
    if (budgetUsed >= PRESS_BUDGET_PER_SECOND) {
      log('flood', 'Input flood: presses dropped');
      return false;
    }
    budgetUsed += 1;
    return true;
  };

  const inject = (message: ControlMessage): void => {
    if (message.type === 'mouse_move') {
      const point = toScreen(message.x, message.y, message);
      if (point === null) return;
      pendingMove = point;
      scheduleMotion();
      return;
    }
    if (message.type === 'mouse_scroll') {
      const sum = pendingScroll ?? { dx: 0, dy: 0 };
      pendingScroll = {
        dx: clampDelta(sum.dx + message.dx),
        dy: clampDelta(sum.dy + message.dy),
      };
      scheduleMotion();
      return;
    }
    // A press happens after the pointer got where it was going.
    flushMotion();
    switch (message.type) {
      case 'mouse_click': {
        const point = toScreen(message.x, message.y, message);
        if (point === null) return;
        const { button, action } = message;
        if (action === 'down') {
          if (!withinBudget()) return;
          heldButtons.add(button);
        } else if (!heldButtons.delete(button) && !withinBudget()) {
          return;
        }
        pointer = point;
        press(button, action, point);
        return;
      }
      case 'key_event': {
        const { code, action, modifiers } = message;
        const id = code || message.key;
        if (action === 'down') {
          if (!heldKeys.has(id) && heldKeys.size >= MAX_HELD_KEYS) {
            log('held-keys', 'Too many keys held: key dropped');
            return;
          }
          if (!withinBudget()) return;
          heldKeys.set(id, { key: message.key, code });
        } else if (!heldKeys.delete(id) && !withinBudget()) {
          return;
        }
        key({ key: message.key, code, action, modifiers });
        return;
      }
    }
  };

  const releaseAll = (): void => {
    if (motionTimer !== null) deps.timers.clearTimeout(motionTimer);
    motionTimer = null;
    pendingMove = null;
    pendingScroll = null;
    for (const held of heldKeys.values()) key({ ...held, action: 'up', modifiers: [] });
    heldKeys.clear();
    const at = pointer ?? { x: 0, y: 0 };
    for (const button of heldButtons) press(button, 'up', at);
    heldButtons.clear();
  };

  return {
    /** One data-channel message; refused ones are logged (once per kind) and dropped. */
    receive(data: unknown): void {
      const parsed = parseControlMessage(data);
      if (!parsed.ok) {
        log(`refused:${parsed.kind}`, 'Control message dropped:', parsed.reason);
        return;
      }
      if (enabled) inject(parsed.message);
    },

    setEnabled(on: boolean): void {
      if (!on) releaseAll();
      enabled = on;
    },

    get enabled(): boolean {
      return enabled;
    },

    /** Lets go of every key and button this injector pressed. */
    releaseAll,

    /** Control off for good: releases everything and injects nothing more. */
    dispose(): void {
      enabled = false;
      releaseAll();
    },
  };
}

export type InputInjector = ReturnType<typeof createInputInjector>;
