import { useEffect, useRef } from 'react';

/** Binds a media element to a stream (or to nothing). */
function useStream<T extends HTMLMediaElement>(stream: MediaStream | null) {
  const ref = useRef<T>(null);
  useEffect(() => {
    const element = ref.current;
    if (element === null) return;
    element.srcObject = stream;
    return () => {
      element.srcObject = null;
    };
  }, [stream]);
  return ref;
}

/** The peer's sound; it plays in every form of the call window, minimised included. */
export function RemoteAudio({ stream }: { stream: MediaStream | null }) {
  const ref = useStream<HTMLAudioElement>(stream);
  return <audio ref={ref} autoPlay data-testid="remote-audio" className="hidden" />;
}

interface VideoProps {
  stream: MediaStream | null;
  /** The user's own camera: shown as in a mirror. */
  mirrored?: boolean;
  className?: string;
  label: string;
}

/** A silent video of a stream (sound goes through `RemoteAudio`). */
export function StreamVideo({ stream, mirrored = false, className = '', label }: VideoProps) {
  const ref = useStream<HTMLVideoElement>(stream);
  return (
    <video
      ref={ref}
      autoPlay
      playsInline
      muted
      aria-label={label}
      className={`${className} object-cover ${mirrored ? '-scale-x-100' : ''}`}
    />
  );
}
