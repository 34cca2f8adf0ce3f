import { MAX_SEGMENTS, countSegments } from './segments';

const parts = (count: number) => `${String(count)} part${count === 1 ? '' : 's'}`;

/** Under a message box: characters, parts and encoding, so the writer sees what it costs. */
export function SegmentCounter({ text, note }: { text: string; note?: string }) {
  const { encoding, units, segments } = countSegments(text);
  const over = segments > MAX_SEGMENTS;
  const unicode = encoding === 'UCS-2';
  return (
    <div className="flex flex-col gap-0.5 text-xs" data-testid="segment-counter">
      <p className={over ? 'text-destructive' : 'text-muted-foreground'}>
        {`${units.toLocaleString()} characters · ${parts(segments)} · ${unicode ? 'Unicode' : 'GSM-7'}`}
        {unicode && ' (special characters or emoji: 70 per part)'}
        {note !== undefined && ` · ${note}`}
      </p>
      {over && (
        <p role="alert" className="text-destructive">
          {`Too long: a message may take at most ${String(MAX_SEGMENTS)} parts. Shorten it to send.`}
        </p>
      )}
    </div>
  );
}
