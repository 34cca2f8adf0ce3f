import { useEffect, useState } from 'react';
import { Chip } from '../../shared/Chip';
import { formatLocalDateTime } from '../../shared/format';
import { listTrackings } from '../api';
import { TRACKING_LOOK, statusWords } from '../labels';
import { ReportView } from '../ReportEditor';
import type { FaultTracking } from '../types';

/** A fault's tracking entries, newest first; `generation` reloads them. */
export function TrackingHistory({
  orgId,
  faultId,
  generation,
}: {
  orgId: string;
  faultId: string;
  generation: number;
}) {
  const [entries, setEntries] = useState<FaultTracking[] | null>(null);
  useEffect(() => {
    let live = true;
    listTrackings(orgId, faultId).then(
      (list) => {
        if (live) setEntries(list);
      },
      (error: unknown) => {
        console.error('[Sanarel] Trackings could not be loaded:', error);
        if (live) setEntries([]);
      },
    );
    return () => {
      live = false;
    };
  }, [orgId, faultId, generation]);

  return (
    <div className="flex flex-col gap-2 bg-muted/30 px-4 py-3">
      <h4 className="text-sm font-semibold">Tracking History</h4>
      {entries === null && <p className="text-sm text-muted-foreground">Loading trackings...</p>}
      {entries?.length === 0 && (
        <p className="text-sm text-muted-foreground">No tracking entries yet</p>
      )}
      {entries?.map((entry) => (
        <div key={entry.id} className="rounded-md border bg-background p-2">
          <div className="flex items-center gap-2 text-xs">
            <Chip look={TRACKING_LOOK[entry.status]}>{statusWords(entry.status)}</Chip>
            <span className="text-muted-foreground">{formatLocalDateTime(entry.created_at)}</span>
          </div>
          <ReportView html={entry.report_text} className="mt-1" />
        </div>
      ))}
    </div>
  );
}
