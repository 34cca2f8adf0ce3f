type AudioContextClass = typeof AudioContext;

function audioContextClass(): AudioContextClass | null {
  const holder = window as unknown as {
    AudioContext?: AudioContextClass;
    webkitAudioContext?: AudioContextClass;
  };
  return holder.AudioContext ?? holder.webkitAudioContext ?? null;
}

/**
 * Two short 880 Hz beeps (0–0.15 s and 0.25–0.4 s), stopped at 0.5 s. Silently nothing when the
 * window has no audio.
 */
export function playReminderChime(): void {
  try {
    const Context = audioContextClass();
    if (Context === null) return;
    const context = new Context();
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.type = 'sine';
    oscillator.frequency.value = 880;
    oscillator.connect(gain);
    gain.connect(context.destination);
    const start = context.currentTime;
    gain.gain.setValueAtTime(0.3, start);
    gain.gain.setValueAtTime(0, start + 0.15);
    gain.gain.setValueAtTime(0.3, start + 0.25);
    gain.gain.setValueAtTime(0, start + 0.4);
    oscillator.onended = () => {
      void context.close().catch(() => undefined);
    };
    oscillator.start(start);
    oscillator.stop(start + 0.5);
  } catch {
    // No sound is no reason to lose the reminder.
  }
}
