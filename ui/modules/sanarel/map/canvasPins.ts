import L from 'leaflet';
import type { SearchOption } from '../../shared/SearchableDropdown';
import { PIN_ANCHOR, PIN_COLOUR, PIN_SIZE, tooltipLines, type PinnedFacility } from './mapData';

// Facility pins drawn on one canvas instead of one element each: thousands of element markers
// make every frame of a drag re-layer the page, while a canvas is moved whole and redrawn once
// the map stops. The pins look like the element ones (a blue pin with the installation count in
// a white circle), answer clicks and hovers within their outline, and carry their tooltips.

const PIN_PATH = 'M15 0C6.7 0 0 6.7 0 15c0 11.2 15 27 15 27s15-15.8 15-27C30 6.7 23.3 0 15 0z';
let pinShape: Path2D | null = null;

/** Leaflet's own members a canvas layer works with. */
interface Drawn {
  _point: L.Point;
  _pxBounds: L.Bounds;
  _renderer: { _drawing: boolean; _ctx: CanvasRenderingContext2D; _bounds: L.Bounds };
}

/** Draws one pin with its tip at `tip` (layer pixels). */
export function drawPin(ctx: CanvasRenderingContext2D, tip: L.Point, count: number): void {
  pinShape ??= new Path2D(PIN_PATH);
  const text = String(Math.max(0, Math.floor(count)));
  ctx.save();
  ctx.translate(Math.round(tip.x - PIN_ANCHOR[0]), Math.round(tip.y - PIN_ANCHOR[1]));
  ctx.fillStyle = PIN_COLOUR;
  ctx.fill(pinShape);
  ctx.beginPath();
  ctx.arc(15, 15, 9, 0, Math.PI * 2);
  ctx.fillStyle = '#ffffff';
  ctx.fill();
  ctx.font = `700 ${String(text.length > 2 ? 9 : 11)}px sans-serif`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillStyle = PIN_COLOUR;
  ctx.fillText(text, 15, 15.5);
  ctx.restore();
}

export interface CanvasPinOptions extends L.CircleMarkerOptions {
  count: number;
}

/** A pin on a canvas renderer, its tip on the facility's position. */
export class CanvasPin extends L.CircleMarker {
  declare options: CanvasPinOptions;

  constructor(position: L.LatLngExpression, options: CanvasPinOptions) {
    super(position, { ...options, stroke: false, fill: false });
  }

  _updateBounds(): void {
    const self = this as unknown as Drawn;
    const tip = self._point;
    self._pxBounds = L.bounds(
      tip.subtract(L.point(PIN_ANCHOR[0], PIN_ANCHOR[1])),
      tip.add(L.point(PIN_SIZE[0] - PIN_ANCHOR[0], PIN_SIZE[1] - PIN_ANCHOR[1])),
    );
  }

  _empty(): boolean {
    const self = this as unknown as Drawn;
    return !self._renderer._bounds.intersects(self._pxBounds);
  }

  _containsPoint(point: L.Point): boolean {
    return (this as unknown as Drawn)._pxBounds.contains(point);
  }

  _updatePath(): void {
    const self = this as unknown as Drawn;
    if (!self._renderer._drawing || this._empty()) return;
    drawPin(self._renderer._ctx, self._point, this.options.count);
  }
}

/** The tooltip's content as elements (facility names are shown as text, never as markup). */
export function tooltipContent(pin: PinnedFacility): HTMLElement {
  const box = document.createElement('div');
  box.className = 'flex flex-col';
  tooltipLines(pin).forEach((line, index) => {
    const span = document.createElement('span');
    if (index === 0) span.className = 'font-semibold';
    span.textContent = line;
    box.appendChild(span);
  });
  return box;
}

/** Every pin on one canvas layer group; `onChoose` hears the facility of a clicked pin. */
export function pinLayer(
  pins: readonly PinnedFacility[],
  onChoose: (facilityId: string) => void,
): L.LayerGroup {
  const renderer = L.canvas({ padding: 0.5 });
  const group = L.layerGroup();
  for (const pin of pins) {
    const marker = new CanvasPin(pin.position, {
      renderer,
      count: pin.installations.length,
      radius: PIN_SIZE[1] / 2,
      interactive: true,
      bubblingMouseEvents: false,
    });
    marker.bindTooltip(tooltipContent(pin), { direction: 'top', offset: [0, -PIN_SIZE[1]] });
    marker.on('click', () => {
      onChoose(pin.facility.id);
    });
    group.addLayer(marker);
  }
  return group;
}

/** Pinned facilities whose name, code or district holds the text: the first 50, by name. */
export function findPins(pins: readonly PinnedFacility[], text: string): SearchOption[] {
  const needle = text.trim().toLowerCase();
  return pins
    .filter(({ facility }) =>
      [facility.name, facility.code ?? '', facility.district_name ?? ''].some((part) =>
        part.toLowerCase().includes(needle),
      ),
    )
    .sort((a, b) => a.facility.name.localeCompare(b.facility.name))
    .slice(0, 50)
    .map(({ facility }) => ({
      value: facility.id,
      label: facility.name,
      ...(facility.district_name ? { sublabel: facility.district_name } : {}),
    }));
}
