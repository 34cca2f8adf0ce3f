import { navigate } from '../../core/workspace/navigation';
import { Database } from 'lucide-react';
import { collectionLabel, destinationOf, KNOWN_COLLECTIONS } from './collections';
import { ContactHit, EmailHit, OtherHit } from './HitRows';
import type { CollectionResult, SearchHit } from './searchApi';

function HitBody({ collection, hit }: { collection: string; hit: SearchHit }) {
  if (collection === 'emails') return <EmailHit hit={hit} />;
  if (collection === 'contacts') return <ContactHit hit={hit} />;
  return <OtherHit hit={hit} />;
}

/** One collection's hits under its icon, label and count; each opens its record where it lives. */
export function CollectionSection({ result }: { result: CollectionResult }) {
  const known = KNOWN_COLLECTIONS.get(result.collection);
  return (
    <section aria-label={collectionLabel(result.collection)} className="flex flex-col gap-1.5">
      <h3 className="flex items-center gap-2 px-1 text-xs font-semibold uppercase tracking-wide text-muted-foreground">
        {known === undefined ? (
          <Database aria-hidden="true" className="h-4 w-4" />
        ) : (
          <known.icon aria-hidden="true" className="h-4 w-4" />
        )}
        {collectionLabel(result.collection)}
        <span className="font-normal">{`(${String(result.found)})`}</span>
      </h3>
      <ul className="flex flex-col gap-1.5">
        {result.hits.map((hit, index) => {
          const destination = destinationOf(result.collection, hit.document);
          return (
            <li key={index}>
              <button
                type="button"
                data-collection={result.collection}
                onClick={() => {
                  if (destination !== null) navigate(destination.tab, destination.params);
                }}
                className={`flex w-full flex-col gap-0.5 rounded-lg border bg-card px-4 py-3 text-left text-card-foreground transition-colors ${
                  destination === null
                    ? 'cursor-default'
                    : 'hover:border-primary/40 hover:bg-accent/50'
                }`}
              >
                <HitBody collection={result.collection} hit={hit} />
              </button>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
