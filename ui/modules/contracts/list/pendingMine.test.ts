import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Approval, Contract, ContractFilters } from '../types';
import { loadPendingMine, type PendingDeps } from './pendingMine';

const contract = (id: string, status: string, day: number): Contract => ({
  id,
  title: id,
  description: null,
  reference_number: null,
  category_id: null,
  category_name: null,
  status,
  value: null,
  currency: 'USD',
  effective_date: null,
  expiry_date: null,
  renewal_type: 'NONE',
  renewal_period_months: null,
  renewal_notice_days: null,
  current_version: null,
  created_at: `2026-11-${String(day).padStart(2, '0')}T09:00:00Z`,
});

const gate = (role: string, order: number, status = 'PENDING'): Approval => ({
  id: `${role}-${String(order)}`,
  role_name: role,
  gate_order: order,
  is_required: true,
  status,
  from_status: 'REVIEW',
  to_status: 'APPROVED',
  approver_id: null,
  comments: null,
});

// 230 contracts in review (three pages of 100), a few approved and drafts; every seventh in
// review waits on Legal first, every approved one on Finance after Legal approved.
const all = [
  ...Array.from({ length: 230 }, (_, n) => contract(`r${String(n)}`, 'REVIEW', (n % 28) + 1)),
  ...Array.from({ length: 3 }, (_, n) => contract(`a${String(n)}`, 'APPROVED', 1)),
  contract('d0', 'DRAFT', 2),
];
const approvalsOf = (id: string): Approval[] => {
  if (id === 'r14') throw new Error('boom');
  if (id.startsWith('a')) return [gate('Legal', 1, 'APPROVED'), gate('Finance', 2)];
  return Number(id.slice(1)) % 7 === 0
    ? [gate('Finance', 2), gate('Legal', 1)]
    : [gate('Finance', 1)];
};

function deps(): PendingDeps & { list: ReturnType<typeof vi.fn> } {
  const list = vi.fn((_org: string, filters: ContractFilters) => {
    const rows = all.filter((row) => row.status === filters.status);
    const start = (filters.page - 1) * filters.per_page;
    return Promise.resolve({
      data: rows.slice(start, start + filters.per_page),
      total: rows.length,
    });
  });
  return {
    list,
    approvals: (_org, id) => {
      try {
        return Promise.resolve(approvalsOf(id));
      } catch (error) {
        return Promise.reject(error as Error);
      }
    },
  };
}

describe('contracts pending my approval', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });

  it.each([
    { roles: ['legal'], status: undefined, expected: 32, pages: 4 },
    { roles: ['Finance'], status: undefined, expected: 200, pages: 4 },
    { roles: ['Finance'], status: 'APPROVED', expected: 3, pages: 1 },
    { roles: ['Legal'], status: 'DRAFT', expected: 0, pages: 0 },
    { roles: [], status: undefined, expected: 0, pages: 0 },
  ])(
    'roles $roles with status $status keep $expected across every page',
    async ({ roles, status, expected, pages }) => {
      const used = deps();
      const kept = await loadPendingMine('o1', status === undefined ? {} : { status }, roles, used);
      expect(kept).toHaveLength(expected);
      expect(used.list).toHaveBeenCalledTimes(pages);
      // Newest first, and the contract whose approvals failed is left out.
      expect(kept.map((row) => row.created_at)).toEqual(
        kept
          .map((row) => row.created_at)
          .sort()
          .reverse(),
      );
      expect(kept.some((row) => row.id === 'r14')).toBe(false);
    },
  );
});
