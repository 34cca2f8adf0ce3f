import { Camera, Pencil, ShieldCheck } from 'lucide-react';
import { useCallback, useEffect, useState, type SyntheticEvent } from 'react';
import { api as windowApi } from '../api/client';
import type { RestClient } from '../api/restClient';
import type { UserRecord } from '../api/types';
import { authStore } from '../auth/authStore';
import { Field, FormError, FormNotice, inputClass } from '../auth/formParts';
import { messageOf } from '../auth/messageOf';
import { MyOrganizationsCard } from '../orgs/MyOrganizationsCard';
import { orgStore } from '../orgs/orgStore';
import { useStoreValue } from '../store/createStore';
import { CentredSpinner } from '../workspace/Spinner';
import { EmailChangeDialog } from './EmailChangeDialog';
import { InfoTiles } from './InfoTiles';
import { PictureDialog } from './PictureDialog';
import { ProfileAvatar } from './ProfileAvatar';
import {
  NO_VALUES,
  hasChanges,
  profileSaveBody,
  valuesOf,
  type ProfileValues,
} from './profileValues';
import { LaunchAtLoginCard } from './LaunchAtLoginCard';
import { SecurityCard } from './SecurityCard';

const SAVED_NOTICE_MS = 3_000;

const cardClass = 'rounded-lg border p-4';

/** "My Profile": the signed-in user's profile, e-mail address, picture and security settings. */
export function ProfileScreen({ api = windowApi }: { api?: RestClient }) {
  const userId = useStoreValue(authStore, (state) => state.userId);
  const orgCount = useStoreValue(orgStore, (state) => state.orgs.length);
  const [record, setRecord] = useState<UserRecord | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [values, setValues] = useState<ProfileValues>(NO_VALUES);
  const [saving, setSaving] = useState(false);
  // A new object for every success, so that each one shows the notice for its full time.
  const [saved, setSaved] = useState<object | null>(null);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [pictureError, setPictureError] = useState<string | null>(null);
  const [dialog, setDialog] = useState<'picture' | 'email' | null>(null);

  useEffect(() => {
    let live = true;
    api.getMe().then(
      (loaded) => {
        if (!live) return;
        setRecord(loaded);
        setValues(valuesOf(loaded));
      },
      (error: unknown) => {
        console.error('[Profile] profile not loaded:', error);
        if (live) setLoadFailed(true);
      },
    );
    return () => {
      live = false;
    };
  }, [api]);

  useEffect(() => {
    if (saved === null) return;
    const timer = setTimeout(() => {
      setSaved(null);
    }, SAVED_NOTICE_MS);
    return () => {
      clearTimeout(timer);
    };
  }, [saved]);

  const closeDialog = useCallback(() => {
    setDialog(null);
  }, []);

  if (record === null) {
    return loadFailed ? (
      <div className="p-6">
        <FormError>Failed to load profile</FormError>
      </div>
    ) : (
      <CentredSpinner />
    );
  }

  const edit = (changes: Partial<ProfileValues>) => {
    setValues((current) => ({ ...current, ...changes }));
  };

  const save = async (event: SyntheticEvent) => {
    event.preventDefault();
    setSaving(true);
    setSaveError(null);
    try {
      const answer = await api.updateMe(profileSaveBody(values));
      setRecord(answer);
      setValues(valuesOf(answer));
      setSaved({});
    } catch (error) {
      // The typed values stay, so nothing is lost and the user may try again.
      setSaveError(messageOf(error, 'Failed to save'));
    } finally {
      setSaving(false);
    }
  };

  /** A picture is saved on its own, at once; a refused save puts the previous one back. */
  const savePicture = async (value: string) => {
    const previous = values.avatarValue;
    edit({ avatarValue: value });
    setPictureError(null);
    try {
      const answer = await api.updateMe({ avatar_url: value });
      setRecord(answer);
      const stored = answer.avatar_url ?? '';
      edit({ avatarValue: stored === '' ? value : stored });
    } catch (error) {
      console.error('[Profile] picture not saved:', error);
      setPictureError(messageOf(error, 'Failed to save profile picture'));
      edit({ avatarValue: previous });
    }
  };

  const shownName = record.display_name || record.username;
  const status = record.status_text ?? '';

  return (
    <div className="h-full overflow-auto p-6">
      <header className="mb-6">
        <h1 className="text-2xl font-semibold">My Profile</h1>
        <p className="text-sm text-muted-foreground">
          Manage your account information and preferences
        </p>
      </header>

      <div className="grid items-start gap-6 lg:grid-cols-3">
        <div className="flex flex-col gap-6 lg:col-span-2">
          <section className={cardClass}>
            <div className="flex items-center gap-5">
              <div className="group relative shrink-0">
                <ProfileAvatar value={values.avatarValue} name={shownName} />
                <button
                  type="button"
                  tabIndex={-1}
                  aria-hidden="true"
                  onClick={() => {
                    setDialog('picture');
                  }}
                  className="absolute inset-0 flex items-center justify-center rounded-2xl bg-black/40 text-white opacity-0 transition-opacity group-hover:opacity-100"
                >
                  <Camera className="h-6 w-6" />
                </button>
                <button
                  type="button"
                  title="Change profile picture"
                  onClick={() => {
                    setDialog('picture');
                  }}
                  className="absolute -bottom-1 -right-1 rounded-full border bg-background p-1.5 shadow hover:bg-accent"
                >
                  <Pencil aria-hidden="true" className="h-3.5 w-3.5" />
                </button>
              </div>
              <div className="min-w-0">
                <h2 className="truncate text-xl font-semibold">{shownName}</h2>
                <p className="text-sm text-muted-foreground">@{record.username}</p>
                {status !== '' && <p className="mt-1 text-sm italic">&ldquo;{status}&rdquo;</p>}
                {record.is_platform_admin === true && (
                  <span className="mt-2 inline-flex items-center gap-1 rounded-full bg-primary/10 px-2 py-0.5 text-xs text-primary">
                    <ShieldCheck aria-hidden="true" className="h-3 w-3" />
                    Platform Administrator
                  </span>
                )}
              </div>
            </div>
            {pictureError !== null && (
              <div className="mt-4">
                <FormError>{pictureError}</FormError>
              </div>
            )}
          </section>

          <form
            className={`${cardClass} flex flex-col gap-4`}
            onSubmit={(event) => void save(event)}
          >
            <h3 className="font-medium">Profile Information</h3>
            <div className="flex flex-col gap-1">
              <Field label="Username" value={record.username} readOnly disabled />
              <p className="text-xs text-muted-foreground">Username cannot be changed</p>
            </div>
            <Field
              label="Display Name"
              placeholder="Your full name"
              value={values.displayName}
              onChange={(event) => {
                edit({ displayName: event.target.value });
              }}
            />
            <div className="flex flex-col gap-1.5">
              <span className="text-sm font-medium">Email Address</span>
              <div className="flex gap-2">
                <p className={`${inputClass} bg-muted text-muted-foreground`}>
                  {record.email || 'No email set'}
                </p>
                <button
                  type="button"
                  className="rounded-md border px-3 text-sm hover:bg-accent"
                  onClick={() => {
                    setDialog('email');
                  }}
                >
                  Change
                </button>
              </div>
            </div>
            <Field
              label="Status"
              placeholder="What's on your mind?"
              value={values.statusText}
              onChange={(event) => {
                edit({ statusText: event.target.value });
              }}
            />
            <FormError>{saveError}</FormError>
            {saved !== null && <FormNotice>Profile updated successfully</FormNotice>}
            <button
              type="submit"
              disabled={saving || !hasChanges(record, values)}
              className="self-end rounded-md bg-primary px-4 py-2 text-sm font-medium text-primary-foreground disabled:opacity-50"
            >
              {saving ? 'Saving...' : 'Save Changes'}
            </button>
          </form>

          <section className={`${cardClass} flex flex-col gap-3`}>
            <h3 className="font-medium">Account Details</h3>
            <div>
              <p className="text-xs text-muted-foreground">User ID</p>
              <p className="break-all font-mono text-sm">{userId ?? record.id}</p>
            </div>
            <InfoTiles
              tiles={[
                [
                  'Account type',
                  record.is_platform_admin === true ? 'Platform administrator' : 'Member',
                ],
                ['Organizations', String(orgCount)],
              ]}
            />
          </section>
        </div>

        <div className="flex flex-col gap-6">
          <SecurityCard />
          <LaunchAtLoginCard />
          <MyOrganizationsCard />
        </div>
      </div>

      {dialog === 'picture' && (
        <PictureDialog
          api={api}
          current={values.avatarValue}
          onChoose={(value) => void savePicture(value)}
          onClose={closeDialog}
        />
      )}
      {dialog === 'email' && (
        <EmailChangeDialog
          api={api}
          currentEmail={record.email}
          onConfirmed={setRecord}
          onClose={closeDialog}
        />
      )}
    </div>
  );
}
