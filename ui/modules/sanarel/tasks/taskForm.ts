import type { OrgMember } from '../../../core/api/types';
import type { SelectOption } from '../../shared/SelectDropdown';
import type { WorkflowStep } from './types';

// The checks and choices of the task forms.

export const MAX_TASK_NAME = 200;

/** Why a task name cannot be saved, or null. */
export function taskNameProblem(name: string): string | null {
  const trimmed = name.trim();
  if (trimmed === '') return 'Name is required.';
  if (trimmed.length > MAX_TASK_NAME)
    return `The name must be at most ${String(MAX_TASK_NAME)} characters long.`;
  return null;
}

/**
 * The members a new task may be given to: everyone when the category has no approval steps,
 * else those holding the first step's role. Each reads name, "— " + roles and "· " + e-mail.
 */
export function assigneeOptions(
  members: readonly OrgMember[],
  rolesOf: (userId: string) => string[],
  steps: readonly WorkflowStep[],
): SelectOption[] {
  const first = [...steps].sort((a, b) => a.step_order - b.step_order)[0];
  const wanted = first?.role_name.trim().toLowerCase();
  return members
    .filter(
      (member) =>
        wanted === undefined ||
        rolesOf(member.user_id).some((role) => role.trim().toLowerCase() === wanted),
    )
    .map((member) => {
      const roles = rolesOf(member.user_id);
      const name = member.display_name || member.username || member.user_id.slice(0, 8);
      const parts = [name];
      if (roles.length > 0) parts.push(`— ${roles.join(', ')}`);
      if (member.email) parts.push(`· ${member.email}`);
      return { value: member.user_id, label: parts.join(' ') };
    });
}
