import type { Area } from '../../core/context.ts';
import { fileRoutes } from './files.ts';
import { setupUploads, uploadRoutes } from './uploads.ts';

export { canRead, descriptor, mediaFiles, storeMedia, type MediaRecord } from './files.ts';
export { confirmUpload, issueDownload, issueUpload } from './uploads.ts';

export const mediaArea: Area = {
  name: 'media',
  routes: {
    media(app, ctx) {
      fileRoutes(app, ctx);
      void app.register(async (scoped) => uploadRoutes(scoped, ctx));
    },
  },
  setup: setupUploads,
};
