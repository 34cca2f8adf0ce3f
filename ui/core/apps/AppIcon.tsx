import { Package } from 'lucide-react';
import { ImageOr } from '../components/ImageOr';
import { BUILT_IN_LOGOS } from './builtInModules';

/** An app's icon: its own, else the built-in logo for its slug, else a package. */
export function AppIcon({
  app,
  className = 'h-12 w-12',
}: {
  app: { icon_url: string | null; slug: string };
  className?: string;
}) {
  const drawn = (
    <div className={`${className} flex items-center justify-center rounded-lg bg-muted`}>
      <Package className="h-1/2 w-1/2 text-muted-foreground" aria-hidden />
    </div>
  );
  return (
    <ImageOr
      src={app.icon_url ?? BUILT_IN_LOGOS.get(app.slug)}
      className={`${className} rounded-lg`}
      fallback={drawn}
    />
  );
}

export function Stars({ value, className = 'h-4 w-4' }: { value: number; className?: string }) {
  const filled = Math.round(value);
  return (
    <span className="inline-flex" aria-label={`${filled} of 5 stars`}>
      {[1, 2, 3, 4, 5].map((star) => (
        <svg
          key={star}
          viewBox="0 0 24 24"
          className={`${className} ${star <= filled ? 'fill-amber-400 text-amber-400' : 'fill-none text-muted-foreground'}`}
          stroke="currentColor"
          strokeWidth={2}
          aria-hidden
        >
          <path d="M12 2l3.09 6.26L22 9.27l-5 4.87 1.18 6.88L12 17.77l-6.18 3.25L7 14.14 2 9.27l6.91-1.01z" />
        </svg>
      ))}
    </span>
  );
}
