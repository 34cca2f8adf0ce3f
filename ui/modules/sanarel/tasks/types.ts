import type { InstallationInput } from '../types';

// Service tasks, their categories and approval chains, as the service answers them.

export const TASK_STATUSES = ['PENDING', 'IN_PROGRESS', 'COMPLETED', 'CANCELLED'] as const;
export type TaskStatus = (typeof TASK_STATUSES)[number];

export const TASK_STATUS_LABELS: Record<TaskStatus, string> = {
  PENDING: 'Pending',
  IN_PROGRESS: 'In Progress',
  COMPLETED: 'Completed',
  CANCELLED: 'Cancelled',
};

export const TASK_STATUS_LOOKS: Record<TaskStatus, string> = {
  PENDING: 'bg-yellow-100 text-yellow-800 dark:bg-yellow-900/40 dark:text-yellow-200',
  IN_PROGRESS: 'bg-blue-100 text-blue-800 dark:bg-blue-900/40 dark:text-blue-200',
  COMPLETED: 'bg-green-100 text-green-800 dark:bg-green-900/40 dark:text-green-200',
  CANCELLED: 'bg-muted text-muted-foreground',
};

export type ApprovalStatus = 'PENDING' | 'APPROVED' | 'REJECTED';

export const APPROVAL_LOOKS: Record<ApprovalStatus, string> = {
  PENDING: TASK_STATUS_LOOKS.PENDING,
  APPROVED: TASK_STATUS_LOOKS.COMPLETED,
  REJECTED: 'bg-red-100 text-red-800 dark:bg-red-900/40 dark:text-red-200',
};

export interface ApprovalStep {
  id: string;
  role_name: string;
  step_order: number;
  status: ApprovalStatus;
  approver_id: string | null;
  comments: string | null;
}

export interface LinkedMachine {
  id: string;
  facility_name: string | null;
  machine_name: string | null;
}

export interface Task {
  id: string;
  name: string;
  description: string | null;
  category_id: string | null;
  category_name: string | null;
  category_code?: string | null;
  status: TaskStatus;
  assignee_id: string | null;
  author_id: string | null;
  facility_machines: LinkedMachine[];
  form_data: Partial<InstallationInput> | null;
  approval_status?: ApprovalStatus | null;
  approvals?: ApprovalStep[];
  current_step_role: string | null;
  position: number;
  created_at: string;
  updated_at: string;
}

export type KanbanBoard = Record<TaskStatus, Task[]>;

export interface TaskCategory {
  id: string;
  name: string;
  code: string | null;
}

export interface WorkflowStep {
  role_name: string;
  step_order: number;
  is_required: boolean;
}

export interface ApprovalConfig {
  is_enabled: boolean;
  steps: WorkflowStep[];
}

export interface TaskComment {
  id: string;
  user_id: string;
  comment: string;
  created_at: string;
}

export interface NewTask {
  name: string;
  description?: string;
  category_id?: string;
  assignee_id?: string;
  facility_machine_ids?: string[];
}

export interface TaskChanges {
  name?: string;
  description?: string;
  status?: TaskStatus;
  assignee_id?: string;
  form_data?: InstallationInput;
  facility_machine_ids?: string[];
}
