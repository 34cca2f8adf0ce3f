import { useVirtualizer } from '@tanstack/react-virtual';
import { Fragment, useEffect, useRef, useState, type ReactNode } from 'react';

interface Props<T> {
  items: readonly T[];
  keyOf: (item: T) => string;
  /** One tile; it fills its cell (a list's tiles take the role "listitem"). */
  renderTile: (item: T) => ReactNode;
  /** The narrowest a tile gets before the grid drops a column. */
  minTileWidth: number;
  /** Every tile's height, in pixels. */
  tileHeight: number;
  gap?: number;
  minColumns?: number;
  maxColumns?: number;
  /** Gives the scrolling box a role and name, e.g. a list of products. */
  role?: 'list';
  'aria-label'?: string;
  'data-testid'?: string;
}

/**
 * Tiles of equal height in as many columns as fit, scrolling in their own box, with only the rows
 * near the visible part in the page: ten thousand tiles cost what a screenful does.
 */
export function VirtualTiles<T>({
  items,
  keyOf,
  renderTile,
  minTileWidth,
  tileHeight,
  gap = 8,
  minColumns = 1,
  maxColumns = 6,
  role,
  'aria-label': label,
  'data-testid': testId,
}: Props<T>) {
  const scroller = useRef<HTMLDivElement>(null);
  const [columns, setColumns] = useState(minColumns);

  useEffect(() => {
    const element = scroller.current;
    if (element === null) return;
    const observer = new ResizeObserver(([entry]) => {
      if (entry === undefined) return;
      const fit = Math.floor((entry.contentRect.width + gap) / (minTileWidth + gap));
      setColumns(Math.min(maxColumns, Math.max(minColumns, fit)));
    });
    observer.observe(element);
    return () => {
      observer.disconnect();
    };
  }, [gap, minTileWidth, minColumns, maxColumns]);

  const rowHeight = tileHeight + gap;
  const virtualizer = useVirtualizer({
    count: Math.ceil(items.length / columns),
    getScrollElement: () => scroller.current,
    estimateSize: () => rowHeight,
    overscan: 4,
    useFlushSync: false,
  });

  return (
    <div
      ref={scroller}
      role={role}
      aria-label={label}
      data-testid={testId}
      className="min-h-0 flex-1 overflow-auto"
    >
      <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <div
            key={row.key}
            className="absolute left-0 top-0 grid w-full"
            style={{
              transform: `translateY(${String(row.start)}px)`,
              gridTemplateColumns: `repeat(${String(columns)}, minmax(0, 1fr))`,
              gap,
              height: tileHeight,
            }}
          >
            {items.slice(row.index * columns, (row.index + 1) * columns).map((item) => (
              <Fragment key={keyOf(item)}>{renderTile(item)}</Fragment>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
