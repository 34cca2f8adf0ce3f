import type { ReactNode } from 'react';

const MARKERS = /(<mark>|<\/mark>)/;

/**
 * A highlight snippet as React elements: the words between `<mark>` and `</mark>` emphasised,
 * everything else — other tags included — plain text that is never parsed as markup.
 */
export function snippetParts(snippet: string): ReactNode[] {
  const parts: ReactNode[] = [];
  let marked = false;
  snippet.split(MARKERS).forEach((piece, index) => {
    if (piece === '<mark>') marked = true;
    else if (piece === '</mark>') marked = false;
    else if (piece !== '') {
      parts.push(
        marked ? (
          <mark
            key={index}
            className="rounded-sm bg-yellow-200 px-0.5 text-inherit dark:bg-yellow-500/30"
          >
            {piece}
          </mark>
        ) : (
          piece
        ),
      );
    }
  });
  return parts;
}
