import { LoaderCircle, LocateFixed, RotateCw, TriangleAlert } from 'lucide-react';
import { formatCoordinates } from './coordinates';
import { MapFrame } from './MapFrame';
import type { Finding } from './useShareDialog';

interface CurrentTabProps {
  finding: Finding;
  onRetry: () => void;
  label: string;
  onLabel: (label: string) => void;
  busy: boolean;
  onCancel: () => void;
  onShare: () => void;
}

/** The dialog's first tab: the position on a map, its label, and the share button. */
export function CurrentTab({
  finding,
  onRetry,
  label,
  onLabel,
  busy,
  onCancel,
  onShare,
}: CurrentTabProps) {
  return (
    <div className="flex flex-col gap-4">
      <div className="h-56 overflow-hidden rounded-md border">
        {finding.state === 'found' ? (
          <MapFrame
            point={finding.position}
            title="Map of the position to share"
            className="h-full w-full"
          />
        ) : finding.state === 'finding' ? (
          <div className="flex h-full flex-col items-center justify-center gap-2 bg-muted text-sm text-muted-foreground">
            <LoaderCircle aria-hidden="true" className="h-6 w-6 animate-spin" />
            Getting your location...
          </div>
        ) : (
          <div className="flex h-full flex-col items-center justify-center gap-3 bg-muted px-6 text-center">
            <TriangleAlert aria-hidden="true" className="h-6 w-6 text-destructive" />
            <p role="alert" className="text-sm text-destructive">
              {finding.text}
            </p>
            <button
              type="button"
              onClick={onRetry}
              className="inline-flex items-center gap-1.5 rounded-md border bg-background px-3 py-1.5 text-sm transition-colors hover:bg-accent"
            >
              <RotateCw aria-hidden="true" className="h-3.5 w-3.5" />
              Retry
            </button>
          </div>
        )}
      </div>
      {finding.state === 'found' && (
        <div className="flex items-center gap-2 text-xs text-muted-foreground">
          <LocateFixed aria-hidden="true" className="h-3.5 w-3.5 shrink-0 text-primary" />
          <span className="font-mono">{formatCoordinates(finding.position, 6)}</span>
          {finding.position.accuracy !== '' && (
            <span className="truncate rounded-full bg-muted px-2 py-0.5">
              {finding.position.accuracy}
            </span>
          )}
        </div>
      )}
      <label className="flex flex-col gap-1.5 text-sm font-medium">
        Location label
        <input
          value={label}
          maxLength={200}
          onChange={(event) => {
            onLabel(event.target.value);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && finding.state === 'found' && !busy) onShare();
          }}
          className="rounded-md border bg-background px-3 py-2 text-sm font-normal outline-none focus-visible:ring-2 focus-visible:ring-ring"
        />
      </label>
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onCancel}
          className="rounded-md border px-3 py-2 text-sm transition-colors hover:bg-accent"
        >
          Cancel
        </button>
        <button
          type="button"
          disabled={finding.state !== 'found' || busy}
          aria-busy={busy}
          onClick={onShare}
          className="inline-flex items-center gap-1.5 rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground transition-opacity hover:opacity-90 disabled:opacity-50"
        >
          {busy && <LoaderCircle aria-hidden="true" className="h-4 w-4 animate-spin" />}
          Share Location
        </button>
      </div>
    </div>
  );
}
