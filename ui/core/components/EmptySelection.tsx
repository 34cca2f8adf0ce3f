/** What a detail pane shows while nothing on its left is chosen. */
export function EmptySelection({ title, hint }: { title: string; hint: string }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-1 text-center">
      <h3 className="font-medium">{title}</h3>
      <p className="text-sm text-muted-foreground">{hint}</p>
    </div>
  );
}
