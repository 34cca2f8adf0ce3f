export const STATUSES = ['open', 'in_progress', 'waiting', 'resolved', 'closed'] as const;
export const PRIORITIES = ['low', 'medium', 'high', 'critical'] as const;

export type TicketStatus = (typeof STATUSES)[number];
export type TicketPriority = (typeof PRIORITIES)[number];

export interface TicketAttachment {
  id: string;
  file_name: string;
  file_size: number;
  mime_type: string;
  url: string;
}

export interface Ticket {
  id: string;
  ticket_number: number;
  title: string;
  description: string;
  status: string;
  priority: string;
  category_id?: string | null;
  assignee_id?: string | null;
  assignee_name?: string | null;
  reporter_id: string;
  reporter_name: string;
  tags?: string[] | null;
  metadata?: { attachments?: TicketAttachment[] | null } | null;
  response_due_at?: string | null;
  resolution_due_at?: string | null;
  responded_at?: string | null;
  resolved_at?: string | null;
  created_at: string;
  updated_at: string;
}

export interface TicketPage {
  data: Ticket[];
  total: number;
}

export interface TicketFilters {
  status?: string;
  priority?: string;
  assignee_id?: string;
  search?: string;
  page?: number;
  per_page?: number;
}

export interface NewTicket {
  title: string;
  description: string;
  priority: string;
  category_id?: string;
  assignee_id?: string;
  attachments?: TicketAttachment[];
}

export interface TicketComment {
  id: string;
  author_id: string;
  author_name: string;
  body: string;
  is_internal: boolean;
  attachments?: TicketAttachment[] | null;
  created_at: string;
}

export interface Collaborator {
  id: string;
  user_id: string;
  user_name?: string | null;
  role: string;
}

export interface Agent {
  id: string;
  user_id: string;
  username: string;
  display_name?: string | null;
  role: string;
  is_active: boolean;
  active_ticket_count: number;
  max_tickets: number;
  specialties?: string[] | null;
}

export interface Category {
  id: string;
  name: string;
  description?: string | null;
}

export interface SlaPolicy {
  id: string;
  name: string;
  priority: string;
  response_minutes: number;
  resolution_minutes: number;
  is_default: boolean;
}

export interface CategorySla {
  category_id: string;
  sla_policy_id: string;
  sla_policy_name: string;
  response_minutes: number;
  resolution_minutes: number;
}

export interface ActivityEntry {
  actor_id: string;
  actor_name: string;
  action: string;
  created_at: string;
}

export interface Dashboard {
  tickets_by_status: Record<string, number>;
  tickets_by_priority: Record<string, number>;
  avg_resolution_hours: number;
  sla_compliance_rate: number;
  recent_activity: ActivityEntry[];
}
