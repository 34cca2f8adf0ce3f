import { forwardRef, useRef, type PointerEvent } from 'react';

/** A canvas that takes pointer strokes: black, 2 pixels wide, round ends. */
export const DrawPad = forwardRef<HTMLCanvasElement, { onStroke: () => void }>(function DrawPad(
  { onStroke },
  ref,
) {
  const drawing = useRef(false);
  const point = (event: PointerEvent<HTMLCanvasElement>) => {
    const canvas = event.currentTarget;
    const box = canvas.getBoundingClientRect();
    return {
      x: ((event.clientX - box.left) * canvas.width) / Math.max(box.width, 1),
      y: ((event.clientY - box.top) * canvas.height) / Math.max(box.height, 1),
    };
  };
  return (
    <canvas
      ref={ref}
      width={400}
      height={150}
      aria-label="Signature pad"
      className="w-full touch-none rounded-md border bg-white"
      onPointerDown={(event) => {
        const context = event.currentTarget.getContext('2d');
        if (context === null) return;
        event.currentTarget.setPointerCapture(event.pointerId);
        drawing.current = true;
        const { x, y } = point(event);
        context.lineWidth = 2;
        context.lineCap = 'round';
        context.lineJoin = 'round';
        context.strokeStyle = '#000000';
        context.beginPath();
        context.moveTo(x, y);
      }}
      onPointerMove={(event) => {
        if (!drawing.current) return;
        const context = event.currentTarget.getContext('2d');
        if (context === null) return;
        const { x, y } = point(event);
        context.lineTo(x, y);
        context.stroke();
        onStroke();
      }}
      onPointerUp={() => {
        drawing.current = false;
      }}
      onPointerLeave={() => {
        drawing.current = false;
      }}
    />
  );
});
