import { AutoCheckList } from './AutoCheckList';
import { useEffect, useState } from 'react';
import type { RestClient } from '../api/restClient';
import type { ServiceRecord } from '../api/types';
import { AppIcon } from './AppIcon';
import { readCatalogueApp } from './catalogue';

type SubView = 'queue' | 'apps' | 'developers';

const str = (value: unknown) => (typeof value === 'string' ? value : '');
const dateText = (value: unknown) => new Date(str(value)).toLocaleDateString();
const short = (value: unknown) => `${str(value).slice(0, 8)}...`;

/** The "Admin" view of platform administrators: review queue, all apps, developers. */
export function AdminView({ api }: { api: RestClient }) {
  const [subView, setSubView] = useState<SubView>('queue');
  const [rows, setRows] = useState<Record<SubView, ServiceRecord[]>>({
    queue: [],
    apps: [],
    developers: [],
  });
  const [generation, setGeneration] = useState(0);
  const [rejecting, setRejecting] = useState<string | null>(null);
  const [reason, setReason] = useState('');
  const [expanded, setExpanded] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    const load =
      subView === 'queue'
        ? api.listAdminSubmissions()
        : subView === 'apps'
          ? api.listAllApps()
          : api.listAllDevelopers();
    load
      .then((answer) => {
        if (current) setRows((previous) => ({ ...previous, [subView]: answer }));
      })
      .catch((error: unknown) => {
        console.error('Failed to load admin data:', error);
      });
    return () => {
      current = false;
    };
  }, [api, subView, generation]);

  const act = async (failure: string, action: () => Promise<unknown>) => {
    try {
      await action();
      setGeneration((value) => value + 1);
    } catch (error) {
      console.error(failure, error);
    }
  };

  const tabs: [SubView, string][] = [
    ['queue', 'Review Queue'],
    ['apps', 'All Apps'],
    ['developers', 'Developers'],
  ];
  const button = 'rounded-md border px-2 py-1 text-xs';

  return (
    <div className="flex flex-col gap-4 p-6">
      <nav className="flex gap-2" role="tablist">
        {tabs.map(([key, label]) => (
          <button
            key={key}
            type="button"
            role="tab"
            aria-selected={subView === key}
            className={`rounded-md px-3 py-1.5 text-sm ${subView === key ? 'bg-primary text-primary-foreground' : 'border'}`}
            onClick={() => {
              setSubView(key);
            }}
          >
            {label}
          </button>
        ))}
      </nav>
      {subView === 'queue' &&
        (rows.queue.length === 0 ? (
          <div className="p-10 text-center">
            <p className="font-medium">No pending submissions</p>
            <p className="text-sm text-muted-foreground">All caught up!</p>
          </div>
        ) : (
          <ul className="flex flex-col gap-2">
            {rows.queue.map((submission) => {
              const id = str(submission.id);
              const status = str(submission.status);
              return (
                <li key={id} className="rounded-lg border p-3 text-sm">
                  <div className="flex items-center gap-2">
                    <span className="font-medium">App: {short(submission.app_id)}</span>
                    <button
                      type="button"
                      className="rounded-full bg-secondary px-2 text-xs"
                      onClick={() => {
                        setExpanded(expanded === id ? null : id);
                      }}
                    >
                      {status.replaceAll('_', ' ')}
                    </button>
                    {submission.is_first_submission === true && (
                      <span className="text-xs text-muted-foreground">First submission</span>
                    )}
                  </div>
                  <p className="text-xs text-muted-foreground">
                    Submitted {dateText(submission.submitted_at)} · Version:{' '}
                    {short(submission.version_id)}
                  </p>
                  {expanded === id && (
                    <AutoCheckList
                      results={submission.auto_check_results}
                      className="mt-2 rounded-md bg-muted p-2"
                    />
                  )}
                  {(status === 'in_review' || status === 'auto_passed') && (
                    <div className="mt-2 flex gap-2">
                      <button
                        type="button"
                        className={button}
                        onClick={() => void act('Approve failed:', () => api.approveSubmission(id))}
                      >
                        Approve
                      </button>
                      <button
                        type="button"
                        className={button}
                        onClick={() => {
                          setRejecting(id);
                          setReason('');
                        }}
                      >
                        Reject
                      </button>
                    </div>
                  )}
                  {rejecting === id && (
                    <div className="mt-2 flex gap-2">
                      <input
                        className="flex-1 rounded-md border bg-background px-2 py-1"
                        placeholder="Rejection reason..."
                        value={reason}
                        onChange={(event) => {
                          setReason(event.target.value);
                        }}
                      />
                      <button
                        type="button"
                        className={button}
                        disabled={reason.trim() === ''}
                        onClick={() =>
                          void act('Reject failed:', async () => {
                            await api.rejectSubmission(id, reason.trim());
                            setRejecting(null);
                          })
                        }
                      >
                        Submit
                      </button>
                    </div>
                  )}
                </li>
              );
            })}
          </ul>
        ))}
      {subView === 'apps' && (
        <ul className="flex flex-col gap-2">
          {rows.apps.map((record) => {
            const app = readCatalogueApp(record);
            const status = str(record.status);
            return (
              <li key={app.id} className="flex items-center gap-3 rounded-lg border p-3 text-sm">
                <AppIcon app={app} className="h-10 w-10" />
                <div className="flex-1">
                  <div className="flex items-center gap-2 font-medium">
                    {app.name}
                    <span className="rounded-full bg-secondary px-2 text-xs">{status}</span>
                  </div>
                  <p className="text-xs text-muted-foreground">
                    {app.slug} · v{app.version} · {app.install_count} installs ·{' '}
                    {app.avg_rating.toFixed(1)}
                  </p>
                </div>
                {status === 'published' && (
                  <button
                    type="button"
                    className={button}
                    onClick={() => void act('Suspend failed:', () => api.suspendApp(app.id))}
                  >
                    Suspend
                  </button>
                )}
                {status === 'suspended' && (
                  <button
                    type="button"
                    className={button}
                    onClick={() => void act('Unsuspend failed:', () => api.unsuspendApp(app.id))}
                  >
                    Unsuspend
                  </button>
                )}
              </li>
            );
          })}
        </ul>
      )}
      {subView === 'developers' && (
        <ul className="flex flex-col gap-2">
          {rows.developers.map((developer) => {
            const orgId = str(developer.org_id);
            const active = str(developer.status) === 'active';
            return (
              <li key={orgId} className="flex items-center gap-3 rounded-lg border p-3 text-sm">
                <div className="flex-1">
                  <div className="flex items-center gap-2 font-medium">
                    {str(developer.contact_email)}
                    <span className="rounded-full bg-secondary px-2 text-xs">
                      {str(developer.status)}
                    </span>
                  </div>
                  <p className="text-xs text-muted-foreground">
                    {str(developer.website_url) || 'No website'} · Registered{' '}
                    {dateText(developer.registered_at)}
                  </p>
                </div>
                <button
                  type="button"
                  className={button}
                  onClick={() =>
                    void (active
                      ? act('Suspend failed:', () => api.suspendDeveloper(orgId))
                      : act('Unsuspend failed:', () => api.unsuspendDeveloper(orgId)))
                  }
                >
                  {active ? 'Suspend' : 'Unsuspend'}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
