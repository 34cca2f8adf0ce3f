import { Building2, CheckCircle2 } from 'lucide-react';
import { useState } from 'react';
import type { Store } from '../store/createStore';
import { orgStore, type OrgState } from './orgStore';
import { PUBLIC_ADDRESS_PREFIX, slugFromName, submittedSlug, typedSlug } from './slug';

interface Props {
  onBack: () => void;
  orgs?: Store<OrgState>;
}

/** "Organization Required": creates an organisation so an app that needs one can be installed. */
export function OrgRequiredScreen({ onBack, orgs = orgStore }: Props) {
  const [name, setName] = useState('');
  const [slug, setSlug] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [created, setCreated] = useState(false);

  const create = async () => {
    setBusy(true);
    setError(null);
    try {
      await orgs.getState().createOrg(name.trim(), submittedSlug(slug));
      setCreated(true);
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message !== ''
          ? failure.message
          : 'Failed to create organization',
      );
    } finally {
      setBusy(false);
    }
  };

  if (created) {
    return (
      <div className="mx-auto flex max-w-md flex-col items-center gap-3 p-10 text-center">
        <CheckCircle2 className="h-12 w-12 text-green-600" aria-hidden />
        <h2 className="text-xl font-semibold">Organization Created!</h2>
        <p className="text-sm text-muted-foreground">
          You can now install apps that require an organization.
        </p>
        <button
          type="button"
          className="rounded-md bg-primary px-4 py-2 text-sm text-primary-foreground"
          onClick={onBack}
        >
          Back to Marketplace
        </button>
      </div>
    );
  }

  const blank = name.trim() === '' || slug.trim() === '';
  return (
    <div className="mx-auto flex max-w-md flex-col gap-4 p-10">
      <div className="flex flex-col items-center gap-2 text-center">
        <Building2 className="h-12 w-12 text-primary" aria-hidden />
        <h2 className="text-xl font-semibold">Organization Required</h2>
        <p className="text-sm text-muted-foreground">
          This app requires an organization. Create one below to continue.
        </p>
      </div>
      <label className="text-sm">
        Organization Name
        <input
          autoFocus
          className="mt-1 w-full rounded-md border bg-background px-3 py-2"
          placeholder="Acme Corporation"
          value={name}
          onChange={(event) => {
            setName(event.target.value);
            setSlug(slugFromName(event.target.value));
          }}
        />
      </label>
      <label className="text-sm">
        Organization Slug
        <div className="mt-1 flex items-center rounded-md border bg-background">
          <span className="pl-3 text-muted-foreground">{PUBLIC_ADDRESS_PREFIX}</span>
          <input
            className="flex-1 bg-transparent px-1 py-2 outline-none"
            value={slug}
            onChange={(event) => {
              setSlug(typedSlug(event.target.value));
            }}
          />
        </div>
        <span className="text-xs text-muted-foreground">Letters, numbers, and hyphens only.</span>
      </label>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <button
        type="button"
        disabled={blank || busy}
        className="rounded-md bg-primary px-4 py-2 text-sm text-primary-foreground disabled:opacity-50"
        onClick={() => void create()}
      >
        {busy ? 'Creating...' : 'Create Organization'}
      </button>
    </div>
  );
}
