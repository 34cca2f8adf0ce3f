import { Camera, RefreshCw } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { primaryButtonClass } from '../auth/formParts';
import { centredSquare } from './squareCrop';

const CAMERA_REFUSED = 'Could not access camera. Please check permissions.';
const PHOTO_QUALITY = 0.9;

interface Props {
  uploading: boolean;
  onUpload: (picture: Blob) => void;
}

interface Photo {
  blob: Blob;
  url: string;
}

function openFrontCamera(): Promise<MediaStream> {
  // Absent outside secure pages.
  const devices = navigator.mediaDevices as MediaDevices | undefined;
  if (devices === undefined) return Promise.reject(new Error('No camera access in this page'));
  return devices.getUserMedia({
    video: { facingMode: 'user', width: 640, height: 640 },
    audio: false,
  });
}

function stopCamera(stream: MediaStream | null): void {
  for (const track of stream?.getTracks() ?? []) track.stop();
}

/** The largest centred square of the video's current frame, as a JPEG. */
function takePhoto(video: HTMLVideoElement): Promise<Blob> {
  const { x, y, size } = centredSquare(video.videoWidth, video.videoHeight);
  const canvas = document.createElement('canvas');
  canvas.width = size;
  canvas.height = size;
  const context = canvas.getContext('2d');
  if (context === null) return Promise.reject(new Error('No 2D canvas'));
  context.drawImage(video, x, y, size, size, 0, 0, size, size);
  return new Promise((resolve, reject) => {
    canvas.toBlob(
      (blob) => {
        if (blob === null) reject(new Error('The photo could not be encoded'));
        else resolve(blob);
      },
      'image/jpeg',
      PHOTO_QUALITY,
    );
  });
}

/** The front camera in a round frame; a photo of it becomes the picture. */
export function CameraTab({ uploading, onUpload }: Props) {
  const video = useRef<HTMLVideoElement>(null);
  const stream = useRef<MediaStream | null>(null);
  // Bumped to start the camera again (Retry, Retake).
  const [session, setSession] = useState(0);
  const [refused, setRefused] = useState(false);
  const [playing, setPlaying] = useState(false);
  const [photo, setPhoto] = useState<Photo | null>(null);

  useEffect(() => {
    if (photo !== null) return;
    let live = true;
    openFrontCamera().then(
      (opened) => {
        if (!live) {
          stopCamera(opened);
          return;
        }
        stream.current = opened;
        if (video.current !== null) video.current.srcObject = opened;
      },
      (error: unknown) => {
        console.warn('[Profile] camera not opened:', error);
        if (live) setRefused(true);
      },
    );
    return () => {
      live = false;
      stopCamera(stream.current);
      stream.current = null;
    };
  }, [session, photo]);

  useEffect(
    () => () => {
      if (photo !== null) URL.revokeObjectURL(photo.url);
    },
    [photo],
  );

  const restart = () => {
    setRefused(false);
    setPlaying(false);
    setPhoto(null);
    setSession((count) => count + 1);
  };

  const capture = async () => {
    if (video.current === null) return;
    try {
      const blob = await takePhoto(video.current);
      stopCamera(stream.current);
      stream.current = null;
      setPlaying(false);
      setPhoto({ blob, url: URL.createObjectURL(blob) });
    } catch (error) {
      console.error('[Profile] photo not taken:', error);
    }
  };

  if (refused) {
    return (
      <div className="flex flex-col items-center gap-3 py-6 text-center">
        <Camera aria-hidden="true" className="h-8 w-8 text-muted-foreground" />
        <p role="alert" className="text-sm text-destructive">
          {CAMERA_REFUSED}
        </p>
        <button type="button" className="rounded-md border px-3 py-1.5 text-sm" onClick={restart}>
          Retry
        </button>
      </div>
    );
  }

  if (photo !== null) {
    return (
      <div className="flex flex-col items-center gap-3">
        <img src={photo.url} alt="Captured" className="h-56 w-56 rounded-full object-cover" />
        <p className="text-sm text-muted-foreground">Captured</p>
        <div className="flex w-full gap-2">
          <button
            type="button"
            disabled={uploading}
            className="inline-flex w-full items-center justify-center gap-2 rounded-md border px-4 text-sm hover:bg-accent"
            onClick={restart}
          >
            <RefreshCw aria-hidden="true" className="h-4 w-4" />
            Retake
          </button>
          <button
            type="button"
            className={primaryButtonClass}
            disabled={uploading}
            onClick={() => {
              onUpload(photo.blob);
            }}
          >
            {uploading ? 'Uploading...' : 'Use Photo'}
          </button>
        </div>
      </div>
    );
  }

  return (
    <div className="flex flex-col items-center gap-3">
      <div className="h-56 w-56 overflow-hidden rounded-full bg-muted">
        <video
          ref={video}
          autoPlay
          playsInline
          muted
          aria-label="Camera"
          className="h-full w-full object-cover"
          onPlaying={() => {
            setPlaying(true);
          }}
        />
      </div>
      <button
        type="button"
        className={primaryButtonClass}
        disabled={!playing}
        onClick={() => void capture()}
      >
        <Camera aria-hidden="true" className="h-4 w-4" />
        Take Photo
      </button>
    </div>
  );
}
