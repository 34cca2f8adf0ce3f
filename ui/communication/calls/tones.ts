import type { CallTones } from './callTypes';

/** One gain point of a tone, in seconds from its start; `ramp` slides to it, else it jumps. */
interface GainPoint {
  at: number;
  gain: number;
  ramp?: boolean;
}

export interface ToneShape {
  /** Sine waves sounding together through one gain. */
  frequencies: number[];
  points: GainPoint[];
  /** When the oscillators stop, in seconds. */
  length: number;
}

/** The caller's tone while the callee's phone rings: one beep every 4 s. */
export const RINGBACK: ToneShape = {
  frequencies: [440],
  points: [
    { at: 0, gain: 0 },
    { at: 0.05, gain: 0.15, ramp: true },
    { at: 1, gain: 0.15 },
    { at: 1.05, gain: 0, ramp: true },
  ],
  length: 1.05,
};
export const RINGBACK_EVERY_MS = 4000;

/** The callee's ring: two bursts every 3 s. */
export const RINGTONE: ToneShape = {
  frequencies: [480, 620],
  points: [
    { at: 0, gain: 0 },
    { at: 0.02, gain: 0.2, ramp: true },
    { at: 0.5, gain: 0.2 },
    { at: 0.52, gain: 0, ramp: true },
    { at: 0.6, gain: 0 },
    { at: 0.62, gain: 0.2, ramp: true },
    { at: 1.1, gain: 0.2 },
    { at: 1.12, gain: 0, ramp: true },
  ],
  length: 1.12,
};
export const RINGTONE_EVERY_MS = 3000;

export const CONNECT_TONE: ToneShape = {
  frequencies: [880],
  points: [
    { at: 0, gain: 0.15 },
    { at: 0.3, gain: 0, ramp: true },
  ],
  length: 0.3,
};

export const END_TONE: ToneShape = {
  frequencies: [330],
  points: [
    { at: 0, gain: 0.15 },
    { at: 0.15, gain: 0.15 },
    { at: 0.5, gain: 0, ramp: true },
  ],
  length: 0.5,
};

export interface TonesDependencies {
  /** Makes the shared audio output on first use; null when the platform has none. */
  createContext: () => AudioContext | null;
  setInterval: (run: () => void, ms: number) => unknown;
  clearInterval: (timer: unknown) => void;
}

/** The call tones on one shared audio output, resumed whenever the platform suspended it. */
export function createCallTones(deps: TonesDependencies): CallTones {
  let context: AudioContext | null | undefined;
  let repeating: unknown = null;
  let sounding: OscillatorNode[] = [];

  function output(): AudioContext | null {
    if (context === undefined) {
      try {
        context = deps.createContext();
      } catch (error) {
        console.debug('[Calls] No audio output:', error);
        context = null;
      }
    }
    if (context?.state === 'suspended') {
      context.resume().catch((error: unknown) => {
        console.debug('[Calls] Audio output not resumed:', error);
      });
    }
    return context;
  }

  function play(shape: ToneShape): OscillatorNode[] {
    const audio = output();
    if (audio === null) return [];
    try {
      const start = audio.currentTime;
      const gain = audio.createGain();
      for (const point of shape.points) {
        if (point.ramp) gain.gain.linearRampToValueAtTime(point.gain, start + point.at);
        else gain.gain.setValueAtTime(point.gain, start + point.at);
      }
      gain.connect(audio.destination);
      return shape.frequencies.map((frequency) => {
        const oscillator = audio.createOscillator();
        oscillator.type = 'sine';
        oscillator.frequency.value = frequency;
        oscillator.connect(gain);
        oscillator.start(start);
        oscillator.stop(start + shape.length);
        return oscillator;
      });
    } catch (error) {
      console.debug('[Calls] Tone not played:', error);
      return [];
    }
  }

  function stopAll(): void {
    if (repeating !== null) deps.clearInterval(repeating);
    repeating = null;
    for (const oscillator of sounding) {
      try {
        oscillator.stop();
      } catch {
        // Already stopped.
      }
    }
    sounding = [];
  }

  function repeat(shape: ToneShape, everyMs: number): void {
    stopAll();
    const sound = () => {
      sounding = play(shape);
    };
    sound();
    repeating = deps.setInterval(sound, everyMs);
  }

  return {
    startRingback: () => {
      repeat(RINGBACK, RINGBACK_EVERY_MS);
    },
    startRingtone: () => {
      repeat(RINGTONE, RINGTONE_EVERY_MS);
    },
    playConnect: () => {
      play(CONNECT_TONE);
    },
    playEnd: () => {
      play(END_TONE);
    },
    stopAll,
  };
}

/** The window's call tones. */
export const windowTones = createCallTones({
  createContext: () => (typeof AudioContext === 'function' ? new AudioContext() : null),
  setInterval: (run, ms) => window.setInterval(run, ms),
  clearInterval: (timer) => {
    window.clearInterval(timer as number);
  },
});
