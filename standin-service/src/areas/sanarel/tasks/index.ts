import type { Area } from '../../../core/context.ts';
import { categoryRoutes } from './categories.ts';
import { taskRoutes } from './routes.ts';

// The equipment service's tasks: tasks on a four-column board, task categories whose approval
// workflow (a chain of organisation roles) is copied onto each new task, comments, and the
// installation an installation task creates when it is completed.

export { seedDemoSanarelTasks } from './demo.ts';

export const sanarelTasksArea: Area = {
  name: 'sanarel-tasks',
  routes: {
    api(app, ctx) {
      taskRoutes(app, ctx);
      categoryRoutes(app, ctx);
    },
  },
};
