import type { FastifyInstance } from 'fastify';
import { PNG } from 'pngjs';
import type { ServiceContext } from '../../core/context.ts';
import { notFound } from '../../core/errors.ts';

// Map tiles drawn locally, so the equipment map works without reaching the internet: a light
// land colour tinted by the tile's position (panning shows), a grid and the tile's edges.

export const TILE_SIZE = 256;
export const MAX_ZOOM = 19;
const GRID = 32;
const KEPT_TILES = 512;

const kept = new Map<string, Buffer>();

/** The tile z/x/y as PNG bytes, or null when there is no such tile. */
export function tilePng(z: number, x: number, y: number): Buffer | null {
  if (![z, x, y].every(Number.isInteger) || z < 0 || z > MAX_ZOOM) return null;
  const span = 2 ** z;
  if (x < 0 || y < 0 || x >= span || y >= span) return null;
  const key = `${String(z)}/${String(x)}/${String(y)}`;
  const cached = kept.get(key);
  if (cached) return cached;

  const png = new PNG({ width: TILE_SIZE, height: TILE_SIZE });
  // A tint from 0 to 23 that changes from one tile to the next in both directions.
  const tint = ((x * 7 + y * 13 + z * 3) % 8) * 3;
  const land = [238 - tint, 234 - tint, 222 - Math.round(tint / 2)];
  for (let py = 0; py < TILE_SIZE; py += 1) {
    for (let px = 0; px < TILE_SIZE; px += 1) {
      const edge = px === 0 || py === 0 || px === TILE_SIZE - 1 || py === TILE_SIZE - 1;
      const grid = px % GRID === 0 || py % GRID === 0;
      const shade = edge ? 90 : grid ? 28 : 0;
      const at = (py * TILE_SIZE + px) * 4;
      png.data[at] = Math.max(0, (land[0] ?? 0) - shade);
      png.data[at + 1] = Math.max(0, (land[1] ?? 0) - shade);
      png.data[at + 2] = Math.max(0, (land[2] ?? 0) - shade);
      png.data[at + 3] = 255;
    }
  }
  const bytes = PNG.sync.write(png);
  if (kept.size >= KEPT_TILES) kept.delete(kept.keys().next().value ?? '');
  kept.set(key, bytes);
  return bytes;
}

export function tileRoutes(app: FastifyInstance, _ctx: ServiceContext): void {
  app.get<{ Params: { z: string; x: string; file: string } }>(
    '/tiles/:z/:x/:file',
    { config: { public: true } },
    async (request, reply) => {
      const y = /^(\d{1,7})\.png$/.exec(request.params.file)?.[1];
      const whole = (text: string | undefined) =>
        text && /^\d{1,7}$/.test(text) ? Number(text) : NaN;
      const bytes = tilePng(whole(request.params.z), whole(request.params.x), whole(y));
      if (bytes === null) throw notFound('There is no such map tile.');
      return reply
        .header('Content-Type', 'image/png')
        .header('Cache-Control', 'public, max-age=86400, immutable')
        .send(bytes);
    },
  );
}
