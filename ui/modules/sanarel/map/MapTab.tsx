import 'leaflet/dist/leaflet.css';
import L from 'leaflet';
import { useEffect, useMemo, useState } from 'react';
import { MapContainer, Marker, TileLayer, Tooltip, ZoomControl, useMap } from 'react-leaflet';
import { mapTileUrl } from '../../../core/env';
import { failureText } from '../../shared/formStyles';
import { counted } from '../labels';
import { FacilityPanel } from './FacilityPanel';
import {
  FIT_OPTIONS,
  FOCUS_ZOOM,
  MAP_CENTER,
  MAP_ZOOM,
  MAX_TILE_ZOOM,
  PIN_ANCHOR,
  PIN_SIZE,
  loadMapData,
  pinHtml,
  pinsOf,
  tooltipLines,
  type MapData,
  type PinnedFacility,
} from './mapData';

const iconCache = new Map<number, L.DivIcon>();
function pinIcon(count: number): L.DivIcon {
  let icon = iconCache.get(count);
  if (icon === undefined) {
    icon = L.divIcon({
      html: pinHtml(count),
      className: 'sanarel-pin',
      iconSize: PIN_SIZE,
      iconAnchor: PIN_ANCHOR,
      tooltipAnchor: [0, -PIN_ANCHOR[1]],
    });
    iconCache.set(count, icon);
  }
  return icon;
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
      <p className="text-xs text-muted-foreground">Click a marker to view installations</p>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="flex min-h-0 flex-1 overflow-hidden rounded-md border">
        <div className="relative min-w-0 flex-1">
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
            {pins.map((pin) => (
              <Marker
                key={pin.facility.id}
                position={pin.position}
                icon={pinIcon(pin.installations.length)}
                title={pin.facility.name}
                eventHandlers={{
                  click: () => {
                    setChosen(pin.facility.id);
                  },
                  // A focused pin opens its panel with Enter too.
                  keypress: (event: L.LeafletKeyboardEvent) => {
                    if (event.originalEvent.key === 'Enter') setChosen(pin.facility.id);
                  },
                }}
              >
                <Tooltip direction="top">
                  <div className="flex flex-col">
                    {tooltipLines(pin).map((line, index) => (
                      <span key={String(index)} className={index === 0 ? 'font-semibold' : ''}>
                        {line}
                      </span>
                    ))}
                  </div>
                </Tooltip>
              </Marker>
            ))}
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
