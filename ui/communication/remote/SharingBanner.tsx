import { MousePointer2, ScreenShare } from 'lucide-react';
import { useState } from 'react';

interface SharingBannerProps {
  supporterName: string;
  controlEnabled: boolean;
  onToggleControl: (enabled: boolean) => Promise<void>;
  onStop: () => void;
}

/** Target: always in view while the screen is shared, with the control switch and the way out. */
export function SharingBanner(props: SharingBannerProps) {
  const { supporterName, controlEnabled, onToggleControl, onStop } = props;
  const [switching, setSwitching] = useState(false);

  const toggle = () => {
    setSwitching(true);
    void onToggleControl(!controlEnabled).finally(() => {
      setSwitching(false);
    });
  };

  return (
    <div
      role="region"
      aria-label="Screen sharing"
      className="fixed left-1/2 top-3 z-50 flex max-w-[calc(100vw-2rem)] -translate-x-1/2 flex-wrap items-center gap-3 rounded-lg border bg-card px-4 py-2 text-card-foreground shadow-lg"
    >
      {/* A still dot: an animation here would repaint the shared screen many times a second. */}
      <span
        aria-hidden="true"
        className="h-2.5 w-2.5 shrink-0 rounded-full bg-red-500 ring-4 ring-red-500/25"
      />
      <ScreenShare aria-hidden="true" className="h-4 w-4 shrink-0 text-muted-foreground" />
      <p className="text-sm font-medium">Your screen is being shared with {supporterName}</p>
      {controlEnabled && (
        <span className="flex items-center gap-1 rounded-full bg-amber-500/15 px-2 py-0.5 text-xs font-medium text-amber-700 dark:text-amber-400">
          <MousePointer2 aria-hidden="true" className="h-3 w-3" />
          Remote control enabled
        </span>
      )}
      <div className="flex gap-2">
        <button
          type="button"
          onClick={toggle}
          // Turning control off is never held up by a request on its way.
          disabled={switching && !controlEnabled}
          className={
            'rounded-md px-3 py-1.5 text-sm font-medium disabled:opacity-50 ' +
            (controlEnabled
              ? 'border hover:bg-accent'
              : 'bg-primary text-primary-foreground hover:bg-primary/90')
          }
        >
          {controlEnabled ? 'Disable Control' : 'Enable Control'}
        </button>
        <button
          type="button"
          onClick={onStop}
          className="rounded-md bg-destructive px-3 py-1.5 text-sm font-medium text-destructive-foreground hover:bg-destructive/90"
        >
          Stop Sharing
        </button>
      </div>
    </div>
  );
}
