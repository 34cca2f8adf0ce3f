import type { ServiceContext } from '../../core/context.ts';
import { SERVICE_PREFIXES } from '../../core/settings.ts';
import { userRecords } from '../../core/users.ts';

// The stored shapes of the helpdesk: tickets (numbered per organisation), their comments,
// collaborators and activity, and the settings an organisation keeps (agents, categories,
// service-level policies and which policy a category follows).

export const STATUSES = ['open', 'in_progress', 'waiting', 'resolved', 'closed'] as const;
export const PRIORITIES = ['low', 'medium', 'high', 'critical'] as const;
export const AGENT_ROLES = ['agent', 'lead', 'manager'] as const;
export type Status = (typeof STATUSES)[number];
export type Priority = (typeof PRIORITIES)[number];

/** Statuses in which a ticket still needs work (they count towards an agent's load). */
export const ACTIVE_STATUSES: Status[] = ['open', 'in_progress', 'waiting'];

export interface Attachment {
  id: string;
  file_name: string;
  file_size: number;
  mime_type: string;
  url: string;
}

export interface TicketRecord {
  id: string;
  org_id: string;
  ticket_number: number;
  title: string;
  description: string;
  status: Status;
  priority: Priority;
  category_id: string | null;
  assignee_id: string | null;
  reporter_id: string;
  tags: string[];
  metadata: { attachments: Attachment[] };
  /** The policy the deadlines came from, as it was then. */
  sla_policy_id: string | null;
  sla_policy_name: string | null;
  response_minutes: number | null;
  resolution_minutes: number | null;
  response_due_at: string | null;
  resolution_due_at: string | null;
  responded_at: string | null;
  resolved_at: string | null;
  created_at: string;
  updated_at: string;
}

export interface CommentRecord {
  id: string;
  org_id: string;
  ticket_id: string;
  author_id: string;
  body: string;
  is_internal: boolean;
  attachments: Attachment[];
  created_at: string;
}

export interface CollaboratorRecord {
  /** ticket id + ":" + user id */
  id: string;
  org_id: string;
  ticket_id: string;
  user_id: string;
  role: string;
  created_at: string;
}

export interface AgentRecord {
  id: string;
  org_id: string;
  user_id: string;
  role: (typeof AGENT_ROLES)[number];
  is_active: boolean;
  max_tickets: number;
  specialties: string[];
  created_at: string;
}

export interface CategoryRecord {
  id: string;
  org_id: string;
  name: string;
  description: string;
  /** The policy the category follows, whatever the ticket's priority. */
  sla_policy_id: string | null;
  created_at: string;
}

export interface PolicyRecord {
  id: string;
  org_id: string;
  name: string;
  priority: Priority;
  response_minutes: number;
  resolution_minutes: number;
  /** The policy for tickets of its priority whose category follows none. */
  is_default: boolean;
  created_at: string;
}

export interface ActivityRecord {
  id: string;
  org_id: string;
  ticket_id: string;
  actor_id: string;
  action: string;
  created_at: string;
}

export interface CounterRecord {
  /** The organisation's id. */
  id: string;
  last_number: number;
}

export const tickets = (ctx: ServiceContext) =>
  ctx.store.collection<TicketRecord>('helpdesk_tickets', {
    indexes: [
      ['org_id', 'ticket_number'],
      ['org_id', 'assignee_id'],
    ],
  });
export const comments = (ctx: ServiceContext) =>
  ctx.store.collection<CommentRecord>('helpdesk_comments', {
    indexes: [['ticket_id', 'created_at']],
  });
export const collaborators = (ctx: ServiceContext) =>
  ctx.store.collection<CollaboratorRecord>('helpdesk_collaborators', {
    indexes: [
      ['ticket_id', 'created_at'],
      ['org_id', 'user_id'],
    ],
  });
export const agents = (ctx: ServiceContext) =>
  ctx.store.collection<AgentRecord>('helpdesk_agents', {
    indexes: [['org_id', 'created_at']],
    unique: [{ fields: ['org_id', 'user_id'], message: 'This member is already an agent.' }],
  });
export const categories = (ctx: ServiceContext) =>
  ctx.store.collection<CategoryRecord>('helpdesk_categories', {
    indexes: [['org_id', 'name']],
    nocase: ['name'],
    unique: [{ fields: ['org_id', 'name'], message: 'A category with this name already exists.' }],
  });
export const policies = (ctx: ServiceContext) =>
  ctx.store.collection<PolicyRecord>('helpdesk_sla_policies', {
    indexes: [['org_id', 'created_at']],
  });
export const activity = (ctx: ServiceContext) =>
  ctx.store.collection<ActivityRecord>('helpdesk_activity', {
    indexes: [['org_id', 'created_at']],
  });
export const counters = (ctx: ServiceContext) =>
  ctx.store.collection<CounterRecord>('helpdesk_counters');

/** A user's display name, else username, else the start of the id. */
export function nameOf(ctx: ServiceContext, userId: string | null): string | null {
  if (!userId) return null;
  const user = userRecords(ctx.store).get(userId);
  return user ? user.display_name || user.username : userId.slice(0, 8);
}

export function mediaUrl(ctx: ServiceContext, mediaId: string): string {
  return `http://localhost:${ctx.settings.ports.media}${SERVICE_PREFIXES.media}/${mediaId}`;
}

export function activeAgent(ctx: ServiceContext, orgId: string, userId: string) {
  const agent = agents(ctx).first({ org_id: orgId, user_id: userId });
  return agent?.is_active ? agent : undefined;
}

export const categoryName = (ctx: ServiceContext, categoryId: string | null): string | null =>
  categoryId ? (categories(ctx).get(categoryId)?.name ?? null) : null;

export function ticketView(ctx: ServiceContext, ticket: TicketRecord) {
  return {
    id: ticket.id,
    ticket_number: ticket.ticket_number,
    title: ticket.title,
    description: ticket.description,
    status: ticket.status,
    priority: ticket.priority,
    category_id: ticket.category_id,
    category_name: categoryName(ctx, ticket.category_id),
    assignee_id: ticket.assignee_id,
    assignee_name: nameOf(ctx, ticket.assignee_id),
    reporter_id: ticket.reporter_id,
    reporter_name: nameOf(ctx, ticket.reporter_id),
    tags: ticket.tags,
    metadata: ticket.metadata,
    sla_policy_id: ticket.sla_policy_id,
    sla_policy_name: ticket.sla_policy_name,
    response_minutes: ticket.response_minutes,
    resolution_minutes: ticket.resolution_minutes,
    response_due_at: ticket.response_due_at,
    resolution_due_at: ticket.resolution_due_at,
    responded_at: ticket.responded_at,
    resolved_at: ticket.resolved_at,
    created_at: ticket.created_at,
    updated_at: ticket.updated_at,
  };
}

export function commentView(ctx: ServiceContext, comment: CommentRecord) {
  return {
    id: comment.id,
    ticket_id: comment.ticket_id,
    author_id: comment.author_id,
    author_name: nameOf(ctx, comment.author_id),
    body: comment.body,
    is_internal: comment.is_internal,
    attachments: comment.attachments,
    created_at: comment.created_at,
  };
}

export function collaboratorView(ctx: ServiceContext, entry: CollaboratorRecord) {
  return {
    id: entry.id,
    ticket_id: entry.ticket_id,
    user_id: entry.user_id,
    user_name: nameOf(ctx, entry.user_id),
    role: entry.role,
    created_at: entry.created_at,
  };
}

export function agentView(ctx: ServiceContext, agent: AgentRecord) {
  const user = userRecords(ctx.store).get(agent.user_id);
  return {
    id: agent.id,
    user_id: agent.user_id,
    username: user?.username ?? '',
    display_name: user?.display_name ?? '',
    role: agent.role,
    is_active: agent.is_active,
    active_ticket_count: tickets(ctx).count({
      org_id: agent.org_id,
      assignee_id: agent.user_id,
      status: { in: ACTIVE_STATUSES },
    }),
    max_tickets: agent.max_tickets,
    specialties: agent.specialties,
    created_at: agent.created_at,
  };
}

export function categoryView(category: CategoryRecord) {
  return { id: category.id, name: category.name, description: category.description };
}

export function policyView(policy: PolicyRecord) {
  return {
    id: policy.id,
    name: policy.name,
    priority: policy.priority,
    response_minutes: policy.response_minutes,
    resolution_minutes: policy.resolution_minutes,
    is_default: policy.is_default,
  };
}

/** Records what happened to a ticket, for the dashboard's recent activity. */
export function record(ctx: ServiceContext, ticket: TicketRecord, actorId: string, action: string) {
  activity(ctx).insert({
    id: ctx.store.newId(),
    org_id: ticket.org_id,
    ticket_id: ticket.id,
    actor_id: actorId,
    action,
    created_at: ctx.clock.iso(),
  });
}
