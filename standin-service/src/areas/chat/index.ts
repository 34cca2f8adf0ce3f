import type { Area } from '../../core/context.ts';
import { registerMembership } from './membership.ts';
import { registerMessaging } from './messaging.ts';
import { participants } from './records.ts';
import { chatRoutes } from './routes.ts';

// Conversations and their messages: REST for lists and history, the realtime channel for every
// message operation, echoed to all members' windows.

export const chatArea: Area = {
  name: 'chat',
  routes: { api: chatRoutes },
  setup(ctx) {
    registerMessaging(ctx);
    registerMembership(ctx);
    // Members of a conversation hear about each other's presence and profile, and may read the
    // files shared in it.
    ctx.hub.addRelatedUsers((userId) => {
      const mine = participants(ctx)
        .where({ user_id: userId, status: 'accepted' })
        .map((entry) => entry.conversation_id);
      if (mine.length === 0) return [];
      return participants(ctx)
        .where({ conversation_id: { in: mine }, status: 'accepted' })
        .map((entry) => entry.user_id);
    });
  },
};
