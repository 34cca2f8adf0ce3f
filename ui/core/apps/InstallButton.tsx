import { Spinner } from '../workspace/Spinner';
import type { CatalogueApp } from './catalogue';
import type { AppInstaller } from './useAppInstaller';

export function InstallButton({ app, installer }: { app: CatalogueApp; installer: AppInstaller }) {
  const installed = installer.isInstalled(app);
  return (
    <button
      type="button"
      disabled={installer.busyId === app.id}
      className={`flex items-center gap-1 rounded-md px-3 py-1.5 text-sm ${
        installed ? 'border text-destructive' : 'bg-primary text-primary-foreground'
      }`}
      onClick={(event) => {
        // The card opens the details; the button must not.
        event.stopPropagation();
        void (installed ? installer.uninstall(app) : installer.install(app));
      }}
    >
      {installer.busyId === app.id && <Spinner className="h-4 w-4" />}
      {installed ? 'Uninstall' : 'Install'}
    </button>
  );
}
