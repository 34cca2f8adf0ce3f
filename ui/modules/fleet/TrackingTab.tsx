import { MapPin } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import { EmptySelection } from '../../core/components/EmptySelection';
import { DataTable } from '../shared/formParts';
import { cellClass } from '../shared/formStyles';
import { formatLocalDateTime, formatNumber } from '../shared/format';
import { fleetApi } from './api';
import type { FleetTabProps } from './fleetStore';
import { positionAge } from './trackingRules';
import type { Position, TrailEvent } from './types';
import { useLoadedList } from '../shared/useLoadedList';

const TRACKING_REFRESH_MS = 30_000;

/** The latest position of each vehicle, refreshed every 30 seconds, and a chosen vehicle's trail. */
export function TrackingTab({ orgId }: FleetTabProps) {
  const [chosen, setChosen] = useState<Position | null>(null);
  const [loadedTrail, setTrail] = useState<{ vehicleId: string; events: TrailEvent[] } | null>(
    null,
  );

  const fetchPositions = useCallback(() => fleetApi.getLatestPositions(orgId), [orgId]);
  const { list: positions, reload: load } = useLoadedList(fetchPositions, 'Fleet', 'positions');
  useEffect(() => {
    const timer = window.setInterval(load, TRACKING_REFRESH_MS);
    return () => {
      window.clearInterval(timer);
    };
  }, [load]);

  useEffect(() => {
    if (chosen === null) return;
    let alive = true;
    const vehicleId = chosen.vehicle_id;
    fleetApi
      .getVehicleTrail(orgId, vehicleId, 50)
      .then((events) => {
        if (alive) setTrail({ vehicleId, events });
      })
      .catch((error: unknown) => {
        console.error('[Fleet] Failed to load the trail:', error);
        if (alive) setTrail({ vehicleId, events: [] });
      });
    return () => {
      alive = false;
    };
  }, [orgId, chosen]);

  const trail =
    chosen !== null && loadedTrail?.vehicleId === chosen.vehicle_id ? loadedTrail.events : null;
  return (
    <div className="flex min-h-0 flex-1 flex-col gap-3">
      <div>
        <h2 className="text-lg font-semibold">Fleet Tracking</h2>
        <p className="text-xs text-muted-foreground">Auto-refreshes every 30 seconds</p>
      </div>
      {positions !== null && positions.length === 0 ? (
        <EmptySelection
          title="No tracking data"
          hint="Vehicle positions will appear here once tracking devices report their location."
        />
      ) : (
        <div className="grid min-h-0 flex-1 gap-3 lg:grid-cols-[18rem_1fr]">
          <ul className="flex flex-col gap-1 overflow-auto" aria-label="Vehicle positions">
            {(positions ?? []).map((position) => (
              <li key={position.vehicle_id}>
                <button
                  type="button"
                  aria-pressed={chosen?.vehicle_id === position.vehicle_id}
                  onClick={() => {
                    setChosen(position);
                  }}
                  className={`flex w-full flex-col rounded-md border p-2 text-left text-sm hover:bg-muted ${
                    chosen?.vehicle_id === position.vehicle_id ? 'border-primary' : ''
                  }`}
                >
                  <span className="flex items-center justify-between">
                    <span className="flex items-center gap-1 font-medium">
                      <MapPin className="h-3.5 w-3.5" aria-hidden />
                      {position.registration_number}
                    </span>
                    <span className="text-xs text-muted-foreground">
                      {positionAge(position.recorded_at)}
                    </span>
                  </span>
                  <span className="text-xs text-muted-foreground">
                    {`${formatNumber(position.speed_kmh, { format: 'platform' })} km/h · ${position.engine_on ? 'Engine on' : 'Engine off'}`}
                  </span>
                </button>
              </li>
            ))}
          </ul>
          <section className="flex min-h-0 flex-col gap-2">
            {chosen === null ? (
              <EmptySelection
                title="Select a vehicle"
                hint="Choose a vehicle from the list to view its trail history"
              />
            ) : trail !== null && trail.length === 0 ? (
              <EmptySelection
                title="No trail data"
                hint={`No tracking events recorded for ${chosen.registration_number}`}
              />
            ) : (
              <>
                <h3 className="font-semibold">{`Trail: ${chosen.registration_number}`}</h3>
                <DataTable headings={['Time', 'Lat / Lng', 'Speed', 'Odometer', 'Engine', 'Event']}>
                  {(trail ?? []).map((event) => (
                    <tr key={event.id} className="border-t">
                      <td className={cellClass}>{formatLocalDateTime(event.recorded_at)}</td>
                      <td
                        className={cellClass}
                      >{`${event.latitude.toFixed(5)}, ${event.longitude.toFixed(5)}`}</td>
                      <td
                        className={cellClass}
                      >{`${formatNumber(event.speed_kmh, { format: 'platform' })} km/h`}</td>
                      <td className={cellClass}>
                        {event.odometer_km == null
                          ? '-'
                          : `${formatNumber(event.odometer_km, { format: 'platform' })} km`}
                      </td>
                      <td className={cellClass}>{event.engine_on ? 'On' : 'Off'}</td>
                      <td className={cellClass}>{event.event_type}</td>
                    </tr>
                  ))}
                </DataTable>
              </>
            )}
          </section>
        </div>
      )}
    </div>
  );
}
