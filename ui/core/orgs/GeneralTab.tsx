import { useState } from 'react';
import type { RestClient } from '../api/restClient';
import type { Organization } from '../api/types';
import { PUBLIC_ADDRESS_PREFIX } from './slug';

interface Props {
  api: RestClient;
  org: Organization;
  isAdmin: boolean;
  onRenamed: (name: string) => void;
}

export function GeneralTab({ api, org, isAdmin, onRenamed }: Props) {
  const [name, setName] = useState(org.name);
  const [error, setError] = useState<string | null>(null);

  const save = async () => {
    const trimmed = name.trim();
    if (trimmed === '' || trimmed === org.name) return;
    setError(null);
    try {
      await api.updateOrg(org.id, trimmed);
      onRenamed(trimmed);
    } catch (failure) {
      // A failed save must not look saved: show why and put the stored name back.
      setError(failure instanceof Error ? failure.message : 'Failed to save');
      setName(org.name);
    }
  };

  return (
    <section className="max-w-lg rounded-lg border p-4">
      <h3 className="mb-3 font-medium">Organization Details</h3>
      <label className="mb-3 block text-sm">
        Organization Name
        <input
          className="mt-1 w-full rounded-md border bg-background px-3 py-2 disabled:opacity-70"
          disabled={!isAdmin}
          value={name}
          onChange={(event) => {
            setName(event.target.value);
          }}
          onBlur={() => void save()}
        />
      </label>
      {error !== null && (
        <p role="alert" className="mb-3 text-sm text-destructive">
          {error}
        </p>
      )}
      <div className="text-sm">
        Slug
        <div className="mt-1 flex rounded-md border bg-muted px-3 py-2 text-muted-foreground">
          <span>{PUBLIC_ADDRESS_PREFIX}</span>
          <span>{org.slug}</span>
        </div>
      </div>
    </section>
  );
}
