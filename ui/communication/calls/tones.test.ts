import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { CallTones } from './callTypes';
import { createCallTones } from './tones';

type Point = [kind: 'set' | 'ramp', gain: number, at: number];

function fakeAudio(state: AudioContextState = 'running') {
  const gains: { points: Point[] }[] = [];
  const oscillators: {
    type: string;
    frequency: { value: number };
    started: number[];
    stopped: number[];
  }[] = [];
  const context = {
    state,
    currentTime: 5,
    destination: {},
    resume: vi.fn(() => Promise.resolve()),
    createGain() {
      const points: Point[] = [];
      gains.push({ points });
      return {
        gain: {
          setValueAtTime: (gain: number, at: number) => points.push(['set', gain, at]),
          linearRampToValueAtTime: (gain: number, at: number) => points.push(['ramp', gain, at]),
        },
        connect: vi.fn(),
      };
    },
    createOscillator() {
      const oscillator = {
        type: 'square',
        frequency: { value: 0 },
        started: [] as number[],
        stopped: [] as number[],
        connect: vi.fn(),
        start: (at: number) => oscillator.started.push(at),
        stop: (at?: number) => oscillator.stopped.push(at ?? -1),
      };
      oscillators.push(oscillator);
      return oscillator;
    },
  };
  return { context, gains, oscillators };
}

let audio: ReturnType<typeof fakeAudio>;
let createContext: ReturnType<typeof vi.fn>;
let tones: CallTones;

function makeTones(context: unknown) {
  createContext = vi.fn(() => context as AudioContext);
  tones = createCallTones({
    createContext: createContext as unknown as () => AudioContext,
    setInterval: (run, ms) => setInterval(run, ms),
    clearInterval: (timer) => {
      clearInterval(timer as ReturnType<typeof setInterval>);
    },
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  audio = fakeAudio();
  makeTones(audio.context);
});
afterEach(() => {
  vi.useRealTimers();
});

describe('call tones', () => {
  // Times are seconds after the output's current time (5 s in these tests).
  it.each<{
    name: string;
    play: (t: CallTones) => void;
    hz: number[];
    points: Point[];
    end: number;
  }>([
    {
      name: 'ringback',
      play: (t) => {
        t.startRingback();
      },
      hz: [440],
      points: [
        ['set', 0, 5],
        ['ramp', 0.15, 5.05],
        ['set', 0.15, 6],
        ['ramp', 0, 6.05],
      ],
      end: 6.05,
    },
    {
      name: 'ringtone',
      play: (t) => {
        t.startRingtone();
      },
      hz: [480, 620],
      points: [
        ['set', 0, 5],
        ['ramp', 0.2, 5.02],
        ['set', 0.2, 5.5],
        ['ramp', 0, 5.52],
        ['set', 0, 5.6],
        ['ramp', 0.2, 5.62],
        ['set', 0.2, 6.1],
        ['ramp', 0, 6.12],
      ],
      end: 6.12,
    },
    {
      name: 'connect tone',
      play: (t) => {
        t.playConnect();
      },
      hz: [880],
      points: [
        ['set', 0.15, 5],
        ['ramp', 0, 5.3],
      ],
      end: 5.3,
    },
    {
      name: 'end tone',
      play: (t) => {
        t.playEnd();
      },
      hz: [330],
      points: [
        ['set', 0.15, 5],
        ['set', 0.15, 5.15],
        ['ramp', 0, 5.5],
      ],
      end: 5.5,
    },
  ])('the $name sounds sine waves with its gain envelope', ({ play, hz, points, end }) => {
    play(tones);
    expect(audio.oscillators.map((o) => o.frequency.value)).toEqual(hz);
    expect(audio.oscillators.every((o) => o.type === 'sine')).toBe(true);
    expect(audio.gains).toHaveLength(1);
    const rounded = audio.gains[0]?.points.map(([kind, gain, at]) => [kind, gain, +at.toFixed(3)]);
    expect(rounded).toEqual(points);
    expect(audio.oscillators.map((o) => [o.started, o.stopped])).toEqual(
      hz.map(() => [[5], [end]]),
    );
  });

  it.each([
    {
      name: 'ringback',
      start: (t: CallTones) => {
        t.startRingback();
      },
      every: 4000,
    },
    {
      name: 'ringtone',
      start: (t: CallTones) => {
        t.startRingtone();
      },
      every: 3000,
    },
  ])('repeats the $name until stopped, cutting the sounding burst', ({ start, every }) => {
    start(tones);
    vi.advanceTimersByTime(every - 1);
    expect(audio.gains).toHaveLength(1);
    vi.advanceTimersByTime(1);
    expect(audio.gains).toHaveLength(2);
    tones.stopAll();
    expect(audio.oscillators.at(-1)?.stopped).toContain(-1);
    vi.advanceTimersByTime(every * 3);
    expect(audio.gains).toHaveLength(2);
  });

  it('starting one ring stops the other', () => {
    tones.startRingtone();
    tones.startRingback();
    vi.advanceTimersByTime(12_000);
    const heard = audio.oscillators.map((o) => o.frequency.value);
    expect(heard.filter((hz) => hz === 480)).toHaveLength(1);
    expect(heard.filter((hz) => hz === 440)).toHaveLength(4);
  });

  it('makes one shared output and resumes it when suspended', () => {
    audio = fakeAudio('suspended');
    makeTones(audio.context);
    tones.playConnect();
    tones.playEnd();
    expect(createContext).toHaveBeenCalledOnce();
    expect(audio.context.resume).toHaveBeenCalledTimes(2);
  });

  it('stays silent without an audio output', () => {
    makeTones(null);
    expect(() => {
      tones.startRingtone();
      tones.playEnd();
      tones.stopAll();
    }).not.toThrow();
  });
});
