/** Fixed label-and-value tiles, two to a row. */
export function InfoTiles({ tiles }: { tiles: readonly (readonly [string, string])[] }) {
  return (
    <dl className="grid grid-cols-2 gap-2">
      {tiles.map(([label, value]) => (
        <div key={label} className="rounded-md bg-muted/60 p-3">
          <dt className="text-xs text-muted-foreground">{label}</dt>
          <dd className="text-sm font-medium">{value}</dd>
        </div>
      ))}
    </dl>
  );
}
