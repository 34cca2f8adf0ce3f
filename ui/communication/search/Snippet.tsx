import { snippetParts } from './snippetParts';

/** A highlight snippet in two lines at most, its matched words emphasised. */
export function Snippet({ text, className = '' }: { text: string; className?: string }) {
  return (
    <p className={`line-clamp-2 text-xs text-muted-foreground ${className}`}>
      {snippetParts(text)}
    </p>
  );
}
