export interface SquareCrop {
  x: number;
  y: number;
  size: number;
}

/** The largest square centred in a frame of the given size. */
export function centredSquare(width: number, height: number): SquareCrop {
  const size = Math.min(width, height);
  return { x: Math.floor((width - size) / 2), y: Math.floor((height - size) / 2), size };
}
