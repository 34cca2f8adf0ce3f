import { Globe } from 'lucide-react';
import { openWebAddress } from '../../core/apps/openExternal';
import { linkHost } from './links';

export interface LinkCardProps {
  url: string;
}

/** A link under a message: the site's host name and the full address; opens in the browser. */
export function LinkCard({ url }: LinkCardProps) {
  return (
    <a
      href={url}
      title={url}
      onClick={(event) => {
        event.preventDefault();
        void openWebAddress(url);
      }}
      className="flex w-72 max-w-full items-center gap-3 rounded-lg border bg-card px-3 py-2 text-card-foreground shadow-sm transition-colors hover:bg-muted"
    >
      <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-md bg-muted text-muted-foreground">
        <Globe aria-hidden="true" className="h-4 w-4" />
      </span>
      <span className="min-w-0 flex-1">
        <span className="block truncate text-sm font-medium">{linkHost(url)}</span>
        <span className="block truncate text-xs text-muted-foreground">{url}</span>
      </span>
    </a>
  );
}
