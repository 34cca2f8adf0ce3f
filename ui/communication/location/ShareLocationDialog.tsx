import { useRef, useState } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { CurrentTab } from './CurrentTab';
import { locationsApi, type LocationsApi } from './locationsApi';
import type { PositionSources } from './position';
import { SavedTab } from './SavedTab';
import { useShareDialog } from './useShareDialog';

export const DEFAULT_LABEL = 'My Location';

export interface ShareLocationDialogProps {
  /** Gets the position to send; the caller sends it and closes the dialog. */
  onShare: (lat: number, lng: number, label: string) => void | Promise<void>;
  onClose: () => void;
  api?: LocationsApi;
  sources?: PositionSources;
}

const windowLocations = locationsApi();

type Tab = 'current' | 'saved';

/**
 * "Share Location": finds the user's position (or takes a saved one), lets them name it, keeps
 * it among the saved locations and hands it to the conversation. Each opening starts afresh.
 */
export function ShareLocationDialog({
  onShare,
  onClose,
  api = windowLocations,
  sources,
}: ShareLocationDialogProps) {
  const [tab, setTab] = useState<Tab>('current');
  const [label, setLabel] = useState(DEFAULT_LABEL);
  const [busy, setBusy] = useState(false);
  const handing = useRef(false);
  const { finding, locate, saved, preview, rename, remove } = useShareDialog(api, sources);

  const handOn = async (lat: number, lng: number, name: string, save: boolean) => {
    if (handing.current) return;
    handing.current = true;
    setBusy(true);
    if (save) {
      try {
        await api.saveLocation({ label: name, lat, lng });
      } catch (error) {
        // Keeping it is a convenience; the message goes out all the same.
        console.warn('[Location] could not save the shared position:', error);
      }
    }
    try {
      await onShare(lat, lng, name);
    } finally {
      handing.current = false;
      setBusy(false);
    }
  };

  const tabButton = (id: Tab, text: string) => (
    <button
      type="button"
      role="tab"
      aria-selected={tab === id}
      onClick={() => {
        setTab(id);
      }}
      className={`flex-1 rounded-md px-3 py-1.5 text-sm font-medium transition-colors ${
        tab === id
          ? 'bg-background text-foreground shadow-sm'
          : 'text-muted-foreground hover:text-foreground'
      }`}
    >
      {text}
    </button>
  );

  return (
    <DialogFrame title="Share Location" onClose={onClose}>
      <div
        role="tablist"
        aria-label="Location source"
        className="flex gap-1 rounded-lg bg-muted p-1"
      >
        {tabButton('current', 'Current Location')}
        {tabButton('saved', `Saved (${String(saved.length)})`)}
      </div>
      {tab === 'current' ? (
        <CurrentTab
          finding={finding}
          onRetry={locate}
          label={label}
          onLabel={setLabel}
          busy={busy}
          onCancel={onClose}
          onShare={() => {
            if (finding.state !== 'found') return;
            const { lat, lng } = finding.position;
            void handOn(lat, lng, label.trim() || DEFAULT_LABEL, true);
          }}
        />
      ) : (
        <SavedTab
          saved={saved}
          onPreview={(location) => {
            preview(location);
            setTab('current');
          }}
          onSend={(location) => {
            if (location.lat === null || location.lng === null) return;
            void handOn(location.lat, location.lng, location.label, false);
          }}
          onRename={rename}
          onDelete={remove}
        />
      )}
    </DialogFrame>
  );
}
