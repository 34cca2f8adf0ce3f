import { ArrowLeft, BookOpen, Pencil, Plus } from 'lucide-react';
import { AutoCheckList } from '../AutoCheckList';
import { useEffect, useState } from 'react';
import type { RestClient } from '../../api/restClient';
import type { Organization, ServiceRecord } from '../../api/types';
import { invoke } from '../../bridge/invoke';
import { developerDocsUrl } from '../../env';
import { AppIcon } from '../AppIcon';
import { CATEGORIES, plural, readCatalogueApp } from '../catalogue';
import { parseManifestText } from '../manifest';
import { PLUGIN_SCOPES } from '../plugins/scopedApi';
import { appPayload, statusText, type AppFormFields } from './appForm';
import { FormActions } from '../../components/FormActions';

interface Props {
  api: RestClient;
  org: Organization | null;
}

const input = 'w-full rounded-md border bg-background px-3 py-2 text-sm';
const messageOf = (error: unknown, fallback: string) =>
  error instanceof Error && error.message !== '' ? error.message : fallback;
const str = (value: unknown) => (typeof value === 'string' ? value : '');
const list = (value: unknown): ServiceRecord[] =>
  Array.isArray(value)
    ? value.filter((item): item is ServiceRecord => typeof item === 'object' && item !== null)
    : [];

type View =
  | { kind: 'list' }
  | { kind: 'form'; app: ServiceRecord | null }
  | { kind: 'versions'; appId: string };

/** The "Developer" view: register the organisation, publish apps, versions and submissions. */
export function DeveloperPortal({ api, org }: Props) {
  const orgId = org?.id ?? null;
  const [profile, setProfile] = useState<ServiceRecord | null | undefined>(undefined);
  const [apps, setApps] = useState<ServiceRecord[]>([]);
  const [view, setView] = useState<View>({ kind: 'list' });
  const [generation, setGeneration] = useState(0);
  const reload = () => {
    setGeneration((value) => value + 1);
  };

  useEffect(() => {
    if (orgId === null) return;
    let current = true;
    const load = async (): Promise<[ServiceRecord | null, ServiceRecord[]]> => {
      let found: ServiceRecord | null = null;
      try {
        found = await api.getDeveloperProfile(orgId);
      } catch {
        // An organisation whose profile cannot be read counts as not registered.
      }
      const owned = found === null ? [] : await api.listDeveloperApps(orgId).catch(() => []);
      return [found, owned];
    };
    void load().then(([found, owned]) => {
      if (!current) return;
      setProfile(found);
      setApps(owned);
    });
    return () => {
      current = false;
    };
  }, [api, orgId, generation]);

  const orgName = org?.name ?? 'your organization';
  if (orgId === null || profile === null) {
    return <RegisterDeveloper api={api} orgId={orgId} orgName={orgName} onRegistered={reload} />;
  }
  if (profile === undefined) return null;
  if (view.kind === 'form') {
    return (
      <AppFormView
        api={api}
        orgId={orgId}
        app={view.app}
        onDone={() => {
          setView({ kind: 'list' });
          reload();
        }}
        onCancel={() => {
          setView({ kind: 'list' });
        }}
      />
    );
  }
  if (view.kind === 'versions') {
    return (
      <VersionsView
        api={api}
        orgId={orgId}
        appId={view.appId}
        onBack={() => {
          setView({ kind: 'list' });
        }}
      />
    );
  }

  const openDocs = async () => {
    const address = developerDocsUrl();
    try {
      await invoke('open_file', { path: address });
    } catch {
      window.open(address, '_blank', 'noopener,noreferrer');
    }
  };

  return (
    <div className="flex flex-col gap-4 p-6">
      <header className="flex items-start justify-between">
        <div>
          <h2 className="text-xl font-semibold">{orgName} Developer</h2>
          <p className="text-sm text-muted-foreground">
            {str(profile.contact_email)}
            {str(profile.website_url) && ` · ${str(profile.website_url)}`}
          </p>
        </div>
        <div className="flex gap-2">
          <button
            type="button"
            className="flex items-center gap-1 rounded-md border px-3 py-1.5 text-sm"
            onClick={() => void openDocs()}
          >
            <BookOpen className="h-4 w-4" aria-hidden /> Documentation
          </button>
          <button
            type="button"
            className="flex items-center gap-1 rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground"
            onClick={() => {
              setView({ kind: 'form', app: null });
            }}
          >
            <Plus className="h-4 w-4" aria-hidden /> New App
          </button>
        </div>
      </header>
      {apps.length === 0 ? (
        <div className="p-10 text-center">
          <p className="font-medium">No apps yet</p>
          <p className="text-sm text-muted-foreground">Create your first app to get started</p>
        </div>
      ) : (
        <ul className="flex flex-col gap-2">
          {apps.map((record) => {
            const app = readCatalogueApp(record);
            return (
              <li key={app.id} className="flex items-center gap-3 rounded-lg border p-3">
                <AppIcon app={app} className="h-10 w-10" />
                <div className="min-w-0 flex-1">
                  <div className="flex items-center gap-2 font-medium">
                    {app.name}
                    <span className="rounded-full bg-secondary px-2 text-xs">
                      {str(record.status)}
                    </span>
                  </div>
                  <p className="truncate text-sm text-muted-foreground">{app.description}</p>
                  <p className="text-xs text-muted-foreground">
                    v{app.version} · {plural(app.install_count, 'install')} ·{' '}
                    {app.avg_rating.toFixed(1)}
                  </p>
                </div>
                <button
                  type="button"
                  title="Edit"
                  aria-label={`Edit ${app.name}`}
                  onClick={() => {
                    setView({ kind: 'form', app: record });
                  }}
                >
                  <Pencil className="h-4 w-4" />
                </button>
                <button
                  type="button"
                  className="rounded-md border px-2 py-1 text-sm"
                  onClick={() => {
                    setView({ kind: 'versions', appId: app.id });
                  }}
                >
                  Versions
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}

function RegisterDeveloper(props: {
  api: RestClient;
  orgId: string | null;
  orgName: string;
  onRegistered: () => void;
}) {
  const [email, setEmail] = useState('');
  const [website, setWebsite] = useState('');
  const [description, setDescription] = useState('');
  const [error, setError] = useState<string | null>(null);
  const register = async () => {
    if (props.orgId === null) return;
    setError(null);
    try {
      await props.api.registerDeveloperOrg({
        org_id: props.orgId,
        contact_email: email.trim(),
        website_url: website.trim(),
        description: description.trim(),
      });
      props.onRegistered();
    } catch (failure) {
      setError(messageOf(failure, 'Registration failed'));
    }
  };
  return (
    <div className="mx-auto flex max-w-md flex-col gap-3 p-10">
      <h2 className="text-xl font-semibold">Become a Developer</h2>
      <p className="text-sm text-muted-foreground">
        Register {props.orgName} as a developer to publish apps on the Velmora Marketplace.
      </p>
      <label className="text-sm">
        Contact Email *
        <input
          className={input}
          value={email}
          onChange={(e) => {
            setEmail(e.target.value);
          }}
        />
      </label>
      <label className="text-sm">
        Website
        <input
          className={input}
          value={website}
          onChange={(e) => {
            setWebsite(e.target.value);
          }}
        />
      </label>
      <label className="text-sm">
        Description
        <textarea
          className={input}
          placeholder="Tell us about your organization..."
          value={description}
          onChange={(e) => {
            setDescription(e.target.value);
          }}
        />
      </label>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      <button
        type="button"
        disabled={email.trim() === '' || props.orgId === null}
        className="rounded-md bg-primary px-4 py-2 text-sm text-primary-foreground disabled:opacity-50"
        onClick={() => void register()}
      >
        Register as Developer
      </button>
    </div>
  );
}

function AppFormView(props: {
  api: RestClient;
  orgId: string;
  app: ServiceRecord | null;
  onDone: () => void;
  onCancel: () => void;
}) {
  const { app } = props;
  const editing = app !== null;
  const [fields, setFields] = useState<AppFormFields>(() => ({
    name: str(app?.name),
    slug: str(app?.slug),
    category: str(app?.category) || 'custom',
    description: str(app?.description),
    long_description: str(app?.long_description),
    icon_url: str(app?.icon_url),
    homepage_url: str(app?.homepage_url),
    support_url: str(app?.support_url),
    permissions: Array.isArray(app?.permissions)
      ? app.permissions.filter((scope): scope is string => typeof scope === 'string')
      : [],
    manifestText: JSON.stringify(
      typeof app?.manifest === 'object' && app.manifest !== null ? app.manifest : {},
      null,
      2,
    ),
  }));
  const [error, setError] = useState<string | null>(null);
  const set = (key: keyof AppFormFields) => (event: { target: { value: string } }) => {
    setFields((previous) => ({ ...previous, [key]: event.target.value }));
  };

  const save = async () => {
    setError(null);
    const payload = appPayload(fields, editing);
    if (payload === null) {
      setError('Invalid JSON in manifest');
      return;
    }
    try {
      if (app === null) await props.api.createDeveloperApp(props.orgId, payload);
      else await props.api.updateDeveloperApp(str(app.id), props.orgId, payload);
      props.onDone();
    } catch (failure) {
      setError(messageOf(failure, 'Failed to save'));
    }
  };

  const blank = !fields.name.trim() || !fields.slug.trim() || !fields.description.trim();
  return (
    <div className="flex max-w-2xl flex-col gap-3 p-6">
      <h2 className="text-xl font-semibold">{editing ? 'Edit App' : 'Create New App'}</h2>
      <label className="text-sm">
        App Name *<input className={input} value={fields.name} onChange={set('name')} />
      </label>
      <label className="text-sm">
        Slug *{editing && ' (read-only)'}
        <input className={input} readOnly={editing} value={fields.slug} onChange={set('slug')} />
      </label>
      <label className="text-sm">
        Category *
        <select
          className={input}
          disabled={editing}
          value={fields.category}
          onChange={set('category')}
        >
          {CATEGORIES.filter(([key]) => key !== 'all').map(([key, label]) => (
            <option key={key} value={key}>
              {label}
            </option>
          ))}
        </select>
      </label>
      <label className="text-sm">
        Short Description *
        <input className={input} value={fields.description} onChange={set('description')} />
      </label>
      <label className="text-sm">
        Long Description
        <textarea
          className={input}
          value={fields.long_description}
          onChange={set('long_description')}
        />
      </label>
      <label className="text-sm">
        Icon URL
        <input className={input} value={fields.icon_url} onChange={set('icon_url')} />
      </label>
      <label className="text-sm">
        Homepage URL
        <input className={input} value={fields.homepage_url} onChange={set('homepage_url')} />
      </label>
      <label className="text-sm">
        Support URL
        <input className={input} value={fields.support_url} onChange={set('support_url')} />
      </label>
      <fieldset className="text-sm">
        <legend>Permissions</legend>
        <div className="flex flex-wrap gap-2">
          {PLUGIN_SCOPES.map((scope) => {
            const on = fields.permissions.includes(scope);
            return (
              <button
                key={scope}
                type="button"
                aria-pressed={on}
                className={`rounded-full border px-2 py-0.5 text-xs ${on ? 'bg-primary text-primary-foreground' : ''}`}
                onClick={() => {
                  setFields((previous) => ({
                    ...previous,
                    permissions: on
                      ? previous.permissions.filter((held) => held !== scope)
                      : [...previous.permissions, scope],
                  }));
                }}
              >
                {scope}
              </button>
            );
          })}
        </div>
      </fieldset>
      <label className="text-sm">
        Manifest (JSON)
        <textarea
          className={`${input} font-mono`}
          rows={8}
          value={fields.manifestText}
          onChange={set('manifestText')}
        />
      </label>
      <FormActions
        error={error}
        onCancel={props.onCancel}
        confirmLabel={editing ? 'Save Changes' : 'Create App'}
        confirmDisabled={blank}
        onConfirm={() => void save()}
      />
    </div>
  );
}

function VersionsView(props: {
  api: RestClient;
  orgId: string;
  appId: string;
  onBack: () => void;
}) {
  const { api, orgId, appId } = props;
  const [app, setApp] = useState<ServiceRecord | null>(null);
  const [generation, setGeneration] = useState(0);
  const [formOpen, setFormOpen] = useState(false);
  const [version, setVersion] = useState('');
  const [bundleUrl, setBundleUrl] = useState('');
  const [changelog, setChangelog] = useState('');
  const [overrides, setOverrides] = useState('{}');
  const [error, setError] = useState<string | null>(null);
  const [expanded, setExpanded] = useState<string | null>(null);
  const reload = () => {
    setGeneration((value) => value + 1);
  };

  useEffect(() => {
    let current = true;
    api
      .getDeveloperApp(appId, orgId)
      .then((answer) => {
        if (current) setApp(answer);
      })
      .catch((failure: unknown) => {
        console.warn('[Developer] app not loaded:', failure);
      });
    return () => {
      current = false;
    };
  }, [api, appId, orgId, generation]);

  const createVersion = async () => {
    setError(null);
    const manifest = parseManifestText(overrides);
    if (manifest === null) {
      setError('Invalid manifest JSON');
      return;
    }
    try {
      await api.createAppVersion(appId, {
        version: version.trim(),
        bundle_url: bundleUrl.trim(),
        changelog: changelog.trim(),
        manifest,
      });
      setFormOpen(false);
      setVersion('');
      setBundleUrl('');
      setChangelog('');
      setOverrides('{}');
      reload();
    } catch (failure) {
      setError(messageOf(failure, 'Failed to create version'));
    }
  };

  const submit = async (versionId: string) => {
    setError(null);
    try {
      await api.submitAppForReview(appId, orgId, versionId);
      reload();
    } catch (failure) {
      setError(messageOf(failure, 'Submission failed'));
    }
  };

  const submissions = list(app?.submissions);
  return (
    <div className="flex flex-col gap-4 p-6">
      <div className="flex items-center gap-2">
        <button type="button" aria-label="Back" onClick={props.onBack}>
          <ArrowLeft className="h-5 w-5" />
        </button>
        <div>
          <h2 className="text-lg font-semibold">{str(app?.name)} — Versions</h2>
          <p className="text-sm text-muted-foreground">Manage versions and submit for review</p>
        </div>
        <button
          type="button"
          className="ml-auto rounded-md bg-primary px-3 py-1.5 text-sm text-primary-foreground"
          onClick={() => {
            setFormOpen(true);
          }}
        >
          Create New Version
        </button>
      </div>
      {error !== null && (
        <p role="alert" className="text-sm text-destructive">
          {error}
        </p>
      )}
      {formOpen && (
        <div className="grid gap-2 rounded-lg border p-4 text-sm">
          <label>
            Version *
            <input
              className={input}
              value={version}
              onChange={(e) => {
                setVersion(e.target.value);
              }}
            />
          </label>
          <label>
            Bundle URL *
            <input
              className={input}
              value={bundleUrl}
              onChange={(e) => {
                setBundleUrl(e.target.value);
              }}
            />
          </label>
          <label>
            Changelog
            <textarea
              className={input}
              value={changelog}
              onChange={(e) => {
                setChangelog(e.target.value);
              }}
            />
          </label>
          <label>
            Manifest Overrides (JSON)
            <textarea
              className={`${input} font-mono`}
              value={overrides}
              onChange={(e) => {
                setOverrides(e.target.value);
              }}
            />
          </label>
          <div className="flex justify-end gap-2">
            <button
              type="button"
              className="rounded-md border px-3 py-1.5"
              onClick={() => {
                setFormOpen(false);
              }}
            >
              Cancel
            </button>
            <button
              type="button"
              disabled={!version.trim() || !bundleUrl.trim()}
              className="rounded-md bg-primary px-3 py-1.5 text-primary-foreground disabled:opacity-50"
              onClick={() => void createVersion()}
            >
              Create Version
            </button>
          </div>
        </div>
      )}
      <ul className="flex flex-col gap-2">
        {list(app?.versions).map((entry) => {
          const id = str(entry.id);
          const submission = submissions.find((candidate) => candidate.version_id === id);
          const status = str(submission?.status);
          return (
            <li key={id} className="rounded-lg border p-3 text-sm">
              <div className="flex items-center gap-2">
                <span className="font-medium">v{str(entry.version)}</span>
                {entry.is_current === true && (
                  <span className="rounded-full bg-green-100 px-2 text-xs text-green-800">
                    Current
                  </span>
                )}
                {submission !== undefined && (
                  <button
                    type="button"
                    className="rounded-full bg-secondary px-2 text-xs"
                    onClick={() => {
                      setExpanded(expanded === id ? null : id);
                    }}
                  >
                    {statusText(status)}
                  </button>
                )}
                <span className="ml-auto text-xs text-muted-foreground">
                  Created {new Date(str(entry.created_at)).toLocaleDateString()}
                </span>
              </div>
              {str(entry.changelog) && (
                <p className="text-muted-foreground">{str(entry.changelog)}</p>
              )}
              {submission === undefined && (
                <button
                  type="button"
                  className="mt-2 rounded-md border px-2 py-1"
                  onClick={() => void submit(id)}
                >
                  Submit for Review
                </button>
              )}
              {submission !== undefined && expanded === id && (
                <div className="mt-2 rounded-md bg-muted p-2">
                  <p className="font-medium">Auto-Check Results:</p>
                  <AutoCheckList results={submission.auto_check_results} />
                  {str(submission.reviewer_notes) && (
                    <p>
                      <span className="font-medium">Reviewer Notes:</span>{' '}
                      {str(submission.reviewer_notes)}
                    </p>
                  )}
                  {status === 'auto_failed' && (
                    <button
                      type="button"
                      className="mt-2 rounded-md border px-2 py-1"
                      onClick={() => void submit(id)}
                    >
                      Resubmit
                    </button>
                  )}
                </div>
              )}
            </li>
          );
        })}
      </ul>
    </div>
  );
}
