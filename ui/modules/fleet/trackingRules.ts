/** "just now", "5m ago", "3h ago", "2d ago". */
export function positionAge(recordedAt: string, now: Date = new Date()): string {
  const minutes = Math.floor((now.getTime() - new Date(recordedAt).getTime()) / 60_000);
  if (!(minutes >= 1)) return 'just now';
  if (minutes < 60) return `${String(minutes)}m ago`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${String(hours)}h ago`;
  return `${String(Math.floor(hours / 24))}d ago`;
}
