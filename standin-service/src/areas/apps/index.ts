import type { Area } from '../../core/context.ts';
import { setInstalledAppsCounter } from '../analytics.ts';
import { addPermissionGroups } from '../organizations.ts';
import { adminRoutes } from './admin.ts';
import { ensureBuiltInApps } from './builtin.ts';
import { catalogueRoutes } from './catalogue.ts';
import { developerRoutes } from './developer.ts';
import { apps, installs, publishedManifest } from './records.ts';

// Installed marketplace apps may declare their own permissions in the manifest:
// "permission_catalogue": [{ "permission": "notes.write", "label": "Write notes" }].
addPermissionGroups((ctx, orgId) =>
  installs(ctx)
    .where({ org_id: orgId })
    .flatMap((install) => {
      const app = apps(ctx).get(install.app_id);
      if (!app || app.built_in) return [];
      const manifest = publishedManifest(ctx, app);
      const declared = Array.isArray(manifest.permission_catalogue)
        ? manifest.permission_catalogue
        : [];
      const module =
        typeof manifest.permission_module === 'string' ? manifest.permission_module : app.slug;
      const permissions = declared.flatMap((entry: unknown) => {
        const { permission, label } = (entry ?? {}) as { permission?: unknown; label?: unknown };
        if (typeof permission !== 'string' || !permission) return [];
        return [
          {
            id: `${module}.${permission}`,
            module,
            permission,
            label: typeof label === 'string' ? label : permission,
          },
        ];
      });
      return permissions.length ? [{ module, source_type: 'app' as const, permissions }] : [];
    }),
);

setInstalledAppsCounter((ctx, orgId) => installs(ctx).count({ org_id: orgId }));

export const appsArea: Area = {
  name: 'apps',
  routes: {
    api(app, ctx) {
      catalogueRoutes(app, ctx);
      developerRoutes(app, ctx);
      void app.register(async (admin) => adminRoutes(admin, ctx));
    },
  },
  baseline: ensureBuiltInApps,
};
