import 'leaflet/dist/leaflet.css';
import L from 'leaflet';
import { useEffect, useMemo, useState } from 'react';
import { MapContainer, TileLayer, ZoomControl, useMap } from 'react-leaflet';
import { mapTileUrl } from '../../../core/env';
import { failureText } from '../../shared/formStyles';
import { counted } from '../labels';
import { SearchableDropdown } from '../../shared/SearchableDropdown';
import { findPins, pinLayer } from './canvasPins';
import { FacilityPanel } from './FacilityPanel';
import {
  FIT_OPTIONS,
  FOCUS_ZOOM,
  MAP_CENTER,
  MAP_ZOOM,
  MAX_TILE_ZOOM,
  loadMapData,
  pinsOf,
  type MapData,
  type PinnedFacility,
} from './mapData';

/** The pins, drawn on one canvas; a click opens the facility's panel. */
function Pins({ pins, onChoose }: { pins: PinnedFacility[]; onChoose: (id: string) => void }) {
  const map = useMap();
  useEffect(() => {
    const layer = pinLayer(pins, onChoose).addTo(map);
    return () => {
      layer.remove();
    };
  }, [map, pins, onChoose]);
  return null;
}

/** Keeps the map's idea of its size right when the side panel narrows or widens it. */
function TrackSize() {
  const map = useMap();
  useEffect(() => {
    const observer = new ResizeObserver(() => {
      map.invalidateSize();
    });
    observer.observe(map.getContainer());
    return () => {
      observer.disconnect();
    };
  }, [map]);
  return null;
}

/** Fits the view around every pin once they are known. */
function FitPins({ pins }: { pins: PinnedFacility[] }) {
  const map = useMap();
  useEffect(() => {
    if (pins.length === 0) return;
    map.fitBounds(L.latLngBounds(pins.map((pin) => pin.position)), FIT_OPTIONS);
  }, [map, pins]);
  return null;
}

/** Flies to a chosen pin. */
function FocusPin({ pin }: { pin: PinnedFacility | null }) {
  const map = useMap();
  useEffect(() => {
    if (pin !== null) map.setView(pin.position, FOCUS_ZOOM, { animate: true });
  }, [map, pin]);
  return null;
}

/** "Facility Map": every facility with coordinates as a pin counting its installations. */
export function MapTab({
  orgId,
  canSeeInstallations,
}: {
  orgId: string;
  canSeeInstallations: boolean;
}) {
  const [data, setData] = useState<MapData | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [chosen, setChosen] = useState<string | null>(null);
  const tiles = useMemo(() => mapTileUrl(), []);

  useEffect(() => {
    let live = true;
    loadMapData(orgId, canSeeInstallations).then(
      (loaded) => {
        if (live) setData(loaded);
      },
      (failure: unknown) => {
        if (live) setError(failureText(failure, 'Failed to load the map data'));
      },
    );
    return () => {
      live = false;
    };
  }, [orgId, canSeeInstallations]);

  const pins = useMemo(() => (data === null ? [] : pinsOf(data)), [data]);
  const chosenPin = pins.find((pin) => pin.facility.id === chosen) ?? null;

  return (
    <div className="flex min-h-[480px] flex-1 flex-col gap-2">
      <header className="flex flex-wrap items-baseline justify-between gap-2">
        <h2 className="text-lg font-semibold">Facility Map</h2>
        {data !== null && (
          <p className="text-sm text-muted-foreground">
            {`${String(data.facilities.length)} ${data.facilities.length === 1 ? 'facility' : 'facilities'} · ${counted(data.installations.length, 'installation')}`}
          </p>
        )}
      </header>
      <div className="flex flex-wrap items-center justify-between gap-2">
        <p className="text-xs text-muted-foreground">Click a marker to view installations</p>
        {pins.length > 0 && (
          <SearchableDropdown
            value={chosen ?? ''}
            onChange={(id) => {
              setChosen(id === '' ? null : id);
            }}
            onSearch={(text) => Promise.resolve(findPins(pins, text))}
            placeholder="Find a facility on the map..."
            emptyLabel="All facilities"
            className="w-72"
            aria-label="Find a facility on the map"
          />
        )}
      </div>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex min-h-0 flex-1 overflow-hidden rounded-md border">
        <div className="relative isolate min-w-0 flex-1">
          {data === null && error === null && (
            <p className="absolute inset-0 z-[500] flex items-center justify-center bg-background/70 text-sm text-muted-foreground">
              Loading map data...
            </p>
          )}
          <MapContainer
            center={MAP_CENTER}
            zoom={MAP_ZOOM}
            maxZoom={MAX_TILE_ZOOM}
            zoomControl={false}
            attributionControl={false}
            className="h-full min-h-[440px] w-full"
          >
            <ZoomControl position="topleft" />
            <TileLayer url={tiles} maxZoom={MAX_TILE_ZOOM} />
            <FitPins pins={pins} />
            <FocusPin pin={chosenPin} />
            <TrackSize />
            <Pins pins={pins} onChoose={setChosen} />
          </MapContainer>
        </div>
        {chosenPin !== null && (
          <FacilityPanel
            pin={chosenPin}
            onClose={() => {
              setChosen(null);
            }}
          />
        )}
      </div>
    </div>
  );
}
