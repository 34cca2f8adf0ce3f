import { ArrowLeft, ExternalLink, MessageSquare, Shield, Star } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { RestClient } from '../api/restClient';
import { authStore } from '../auth/authStore';
import { useStoreValue } from '../store/createStore';
import { AppIcon, Stars } from './AppIcon';
import {
  RATING_NAMES,
  categoryText,
  isWebAddress,
  plural,
  readReview,
  reviewSummary,
  type CatalogueApp,
  type Review,
} from './catalogue';
import { InstallButton } from './InstallButton';
import type { AppInstaller } from './useAppInstaller';
import { openWebAddress } from './openExternal';

interface Props {
  api: RestClient;
  app: CatalogueApp;
  installer: AppInstaller;
  onBack: () => void;
}

const dateText = (iso: string) => {
  const date = new Date(iso);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleDateString();
};

export function AppDetails({ api, app, installer, onBack }: Props) {
  const userId = useStoreValue(authStore, (state) => state.userId);
  const [reviews, setReviews] = useState<Review[]>([]);
  const [formOpen, setFormOpen] = useState(false);

  useEffect(() => {
    let current = true;
    void api
      .getAppReviews(app.id)
      .then((records) => records.map(readReview).filter((r): r is Review => r !== null))
      .catch((error: unknown) => {
        console.warn('[Marketplace] reviews not loaded:', error);
        return [];
      })
      .then((loaded) => {
        if (current) setReviews(loaded);
      });
    return () => {
      current = false;
    };
  }, [api, app.id]);

  const summary = reviewSummary(reviews, app.avg_rating);
  const own = reviews.find((review) => review.user_id === userId) ?? null;
  const others = reviews.filter((review) => review !== own);
  const installed = installer.isInstalled(app);

  const submit = async (rating: number, text: string) => {
    const org = installer.activeOrg;
    if (org === null) return;
    try {
      const answer = await api.submitAppReview(app.id, org.id, rating, text.trim() || undefined);
      const saved = readReview(answer as Record<string, unknown>);
      if (saved !== null) {
        setReviews((previous) => [saved, ...previous.filter((r) => r.user_id !== saved.user_id)]);
      }
      setFormOpen(false);
    } catch (error) {
      console.error('[Marketplace] review not saved:', error);
    }
  };

  return (
    <div className="flex flex-col gap-6 p-6">
      <div className="flex items-center gap-2">
        <button type="button" aria-label="Back" onClick={onBack}>
          <ArrowLeft className="h-5 w-5" />
        </button>
        <h2 className="text-lg font-semibold">App Details</h2>
      </div>
      <div className="flex items-start gap-4">
        <AppIcon app={app} className="h-16 w-16" />
        <div className="flex-1">
          <h3 className="text-xl font-semibold">{app.name}</h3>
          <p className="text-sm text-muted-foreground">{app.description}</p>
        </div>
        <div className="flex items-center gap-2">
          <InstallButton app={app} installer={installer} />
          {isWebAddress(app.homepage_url) && (
            <button
              type="button"
              className="flex items-center gap-1 rounded-md border px-3 py-1.5 text-sm"
              onClick={() => void openWebAddress(app.homepage_url)}
            >
              <ExternalLink className="h-4 w-4" aria-hidden />
              {' Website'}
            </button>
          )}
        </div>
      </div>
      <div className="grid grid-cols-3 gap-3 text-center">
        <div className="rounded-lg border p-3">
          <div className="text-xl font-semibold">{summary.average.toFixed(1)}</div>
          <div className="text-xs text-muted-foreground">{plural(summary.count, 'review')}</div>
        </div>
        <div className="rounded-lg border p-3">
          <div className="text-xl font-semibold">{app.install_count.toLocaleString()}</div>
          <div className="text-xs text-muted-foreground">installs</div>
        </div>
        <div className="rounded-lg border p-3">
          <div className="text-xl font-semibold">v{app.version}</div>
          <div className="text-xs text-muted-foreground">{categoryText(app.category)}</div>
        </div>
      </div>
      <section>
        <h4 className="mb-1 font-medium">About</h4>
        <p className="whitespace-pre-line text-sm">{app.long_description}</p>
      </section>
      {app.permissions.length > 0 && (
        <section>
          <h4 className="mb-1 flex items-center gap-1 font-medium">
            <Shield className="h-4 w-4" aria-hidden />
            {' Permissions'}
          </h4>
          <div className="flex flex-wrap gap-1">
            {app.permissions.map((scope) => (
              <span key={scope} className="rounded-full bg-secondary px-2 py-0.5 text-xs">
                {scope}
              </span>
            ))}
          </div>
        </section>
      )}
      <section className="flex flex-col gap-3">
        <h4 className="flex items-center gap-1 font-medium">
          <Star className="h-4 w-4" aria-hidden />
          {' Ratings & Reviews'}
        </h4>
        <div className="flex gap-6">
          <div className="text-center">
            <div className="text-4xl font-semibold">{summary.average.toFixed(1)}</div>
            <Stars value={summary.average} />
            <div className="text-xs text-muted-foreground">{plural(summary.count, 'review')}</div>
          </div>
          <div className="flex flex-1 flex-col gap-1">
            {summary.counts.map(([stars, count]) => (
              <div key={stars} className="flex items-center gap-2 text-xs">
                <span className="w-3">{stars}</span>
                <div className="h-2 flex-1 rounded bg-muted">
                  <div
                    className="h-2 rounded bg-amber-400"
                    style={{ width: `${summary.count === 0 ? 0 : (count / summary.count) * 100}%` }}
                  />
                </div>
                <span className="w-6 text-right">{count}</span>
              </div>
            ))}
          </div>
        </div>
        {installed && own === null && !formOpen && (
          <button
            type="button"
            className="flex items-center gap-1 self-start rounded-md border px-3 py-1.5 text-sm"
            onClick={() => {
              setFormOpen(true);
            }}
          >
            <MessageSquare className="h-4 w-4" aria-hidden />
            {' Write a Review'}
          </button>
        )}
        {formOpen && (
          <ReviewForm
            initial={own}
            onCancel={() => {
              setFormOpen(false);
            }}
            onSubmit={submit}
          />
        )}
        {own !== null && !formOpen && (
          <div className="rounded-lg border border-primary p-3 text-sm">
            <div className="mb-1 flex items-center justify-between">
              <span className="font-medium">Your Review</span>
              <button
                type="button"
                className="text-primary"
                onClick={() => {
                  setFormOpen(true);
                }}
              >
                Edit
              </button>
            </div>
            <Stars value={own.rating} />
            {own.review_text && <p>{own.review_text}</p>}
            <p className="text-xs text-muted-foreground">{dateText(own.created_at)}</p>
          </div>
        )}
        {reviews.length === 0 ? (
          <div className="text-center text-sm">
            <p className="font-medium">No reviews yet</p>
            <p className="text-muted-foreground">Be the first to review this app</p>
          </div>
        ) : (
          <ul className="flex flex-col gap-2">
            {others.map((review) => (
              <li key={review.user_id} className="rounded-lg border p-3 text-sm">
                <div className="flex items-center justify-between">
                  <span className="font-medium">User</span>
                  <span className="text-xs text-muted-foreground">
                    {dateText(review.created_at)}
                  </span>
                </div>
                <Stars value={review.rating} />
                {review.review_text && <p>{review.review_text}</p>}
              </li>
            ))}
          </ul>
        )}
      </section>
    </div>
  );
}

function ReviewForm(props: {
  initial: Review | null;
  onCancel: () => void;
  onSubmit: (rating: number, text: string) => Promise<void>;
}) {
  const [rating, setRating] = useState(props.initial?.rating ?? 0);
  const [hover, setHover] = useState(0);
  const [text, setText] = useState(props.initial?.review_text ?? '');
  const shown = hover || rating;
  return (
    <div className="flex flex-col gap-2 rounded-lg border p-3">
      <h5 className="font-medium">Your Review</h5>
      <div className="flex items-center gap-2 text-sm">
        Rating:
        <span
          className="inline-flex"
          onMouseLeave={() => {
            setHover(0);
          }}
        >
          {RATING_NAMES.map((name, index) => (
            <button
              key={name}
              type="button"
              aria-label={name}
              onMouseEnter={() => {
                setHover(index + 1);
              }}
              onClick={() => {
                setRating(index + 1);
              }}
            >
              <Star
                className={`h-5 w-5 ${index < shown ? 'fill-amber-400 text-amber-400' : 'text-muted-foreground'}`}
              />
            </button>
          ))}
        </span>
        {shown > 0 && <span>{RATING_NAMES[shown - 1]}</span>}
      </div>
      <textarea
        className="rounded-md border bg-background p-2 text-sm"
        placeholder="Share your experience with this app (optional)..."
        value={text}
        onChange={(event) => {
          setText(event.target.value);
        }}
      />
      <div className="flex justify-end gap-2">
        <button
          type="button"
          className="rounded-md border px-3 py-1.5 text-sm"
          onClick={props.onCancel}
        >
          Cancel
        </button>
        <button
          type="button"
          disabled={rating === 0}
          className="rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground disabled:opacity-50"
          onClick={() => void props.onSubmit(rating, text)}
        >
          Submit Review
        </button>
      </div>
    </div>
  );
}
