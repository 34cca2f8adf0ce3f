import { describe, expect, it } from 'vitest';
import { sanitizeComment } from '../../../core/components/richText';
import { appendRepairReport } from './repairReport';
import {
  approvalColumn,
  decisionLabel,
  dropPosition,
  matchesCard,
  movedBoard,
  taskKind,
  visibleOnBoard,
} from './rules';
import { assigneeOptions } from './taskForm';
import type { ApprovalStatus, KanbanBoard, Task } from './types';

const steps = (...statuses: ApprovalStatus[]) => statuses.map((status) => ({ status }));

const task = (id: string, fields: Partial<Task> = {}): Task => ({
  id,
  name: id,
  description: null,
  category_id: null,
  category_name: null,
  status: 'PENDING',
  assignee_id: null,
  author_id: null,
  facility_machines: [],
  form_data: null,
  current_step_role: null,
  position: 0,
  created_at: '2026-01-01T00:00:00Z',
  updated_at: '2026-01-01T00:00:00Z',
  ...fields,
});

describe('approval rules', () => {
  it.each([
    [steps('PENDING', 'PENDING', 'PENDING'), 'Recommend for Approval'],
    [steps('APPROVED', 'PENDING', 'PENDING'), 'Recommend for Approval'],
    [steps('APPROVED', 'APPROVED', 'PENDING'), 'Approve'],
    [steps('PENDING'), 'Approve'],
  ])('the decision button for %j reads %s', (chain, label) => {
    expect(decisionLabel(chain)).toBe(label);
  });

  it.each([
    [{ approval_status: 'APPROVED' as const, approvals: [] }, 'APPROVED'],
    [{ approval_status: null, approvals: [] }, ''],
    [{ approvals: undefined }, ''],
    [
      { approvals: [{ status: 'APPROVED' }, { status: 'REJECTED' }, { status: 'PENDING' }] },
      'REJECTED',
    ],
    [{ approvals: [{ status: 'APPROVED' }, { status: 'APPROVED' }] }, 'APPROVED'],
    [{ approvals: [{ status: 'APPROVED' }, { status: 'PENDING' }] }, 'PENDING'],
  ])('the approval column of %j is "%s"', (fields, shown) => {
    expect(approvalColumn(fields as Pick<Task, 'approval_status' | 'approvals'>)).toBe(shown);
  });
});

describe('the board', () => {
  it('drops at the card index in the whole column, even while a search hides cards', () => {
    const column = ['a', 'b', 'c', 'd'].map((id) =>
      task(id, { category_name: id === 'c' ? 'Repair' : 'Other' }),
    );
    const visible = column.filter((card) => matchesCard(card, 'repair'));
    expect(visible.map((card) => card.id)).toEqual(['c']);
    expect(dropPosition(column, 'c')).toBe(2);
    expect(dropPosition(column, null)).toBe(4);
    expect(dropPosition([], null)).toBe(0);
  });

  it('shows the move at once: the card takes its place and both columns are renumbered', () => {
    const board: KanbanBoard = {
      PENDING: [task('a'), task('b', { position: 1 })],
      IN_PROGRESS: [task('c', { status: 'IN_PROGRESS' })],
      COMPLETED: [],
      CANCELLED: [],
    };
    const moved = movedBoard(board, 'a', 'IN_PROGRESS', 0);
    expect(moved.PENDING.map((card) => card.id)).toEqual(['b']);
    expect(moved.IN_PROGRESS.map((card) => [card.id, card.status, card.position])).toEqual([
      ['a', 'IN_PROGRESS', 0],
      ['c', 'IN_PROGRESS', 1],
    ]);
    expect(board.PENDING).toHaveLength(2);
  });

  it.each([
    [{ status: 'PENDING' as const, current_step_role: 'Manager' }, ['engineer'], false],
    [{ status: 'PENDING' as const, current_step_role: 'Manager' }, ['manager'], true],
    [{ status: 'PENDING' as const, current_step_role: null }, [], true],
    [{ status: 'IN_PROGRESS' as const, current_step_role: 'Manager' }, [], true],
  ])('%j is shown to a member with roles %j: %s', (card, roles, shown) => {
    expect(visibleOnBoard(card, roles)).toBe(shown);
  });
});

describe('task forms', () => {
  it.each([
    [{ category_name: 'installation' }, 'INSTALLATION'],
    [{ category_name: 'Fixes', category_code: 'REPAIR' }, 'REPAIR'],
    [{ category_name: 'Installations' }, null],
  ])('%j has the form %s', (fields, kind) => {
    expect(taskKind(fields)).toBe(kind);
  });

  it('offers everyone without steps, else only holders of the first step role', () => {
    const members = [
      { user_id: 'u1-aaaaaaaaa', role: 'member', display_name: 'Baraka', email: 'b@x.tz' },
      { user_id: 'u2-bbbbbbbbb', role: 'member', username: 'neema' },
      { user_id: 'u3-ccccccccc', role: 'admin' },
    ];
    const roles: Record<string, string[]> = {
      'u1-aaaaaaaaa': ['Engineer'],
      'u2-bbbbbbbbb': ['Manager'],
    };
    const rolesOf = (id: string) => roles[id] ?? [];
    expect(assigneeOptions(members, rolesOf, []).map((option) => option.label)).toEqual([
      'Baraka — Engineer · b@x.tz',
      'neema — Manager',
      'u3-ccccc',
    ]);
    const chain = [
      { role_name: 'Manager', step_order: 2, is_required: true },
      { role_name: 'engineer', step_order: 1, is_required: true },
    ];
    expect(assigneeOptions(members, rolesOf, chain).map((option) => option.value)).toEqual([
      'u1-aaaaaaaaa',
    ]);
  });

  it('adds a repair report under a dated heading and keeps the installation report', () => {
    const when = new Date(2026, 11, 17);
    const heading = `<p><strong>Repair report — ${when.toLocaleDateString()}</strong></p>`;
    expect(appendRepairReport('<p>Installed.</p>', '<p>Fan replaced.</p>', when)).toBe(
      `<p>Installed.</p>${heading}<p>Fan replaced.</p>`,
    );
    expect(appendRepairReport(null, '<p>Fan replaced.</p>', when)).toBe(
      `${heading}<p>Fan replaced.</p>`,
    );
    // The report view keeps the dated heading.
    expect(sanitizeComment(appendRepairReport('<p>a</p>', '<p>b</p>', when))).toBe(
      `<p>a</p>${heading}<p>b</p>`,
    );
  });
});
