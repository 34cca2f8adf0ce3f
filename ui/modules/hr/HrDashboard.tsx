import { useEffect, useState } from 'react';
import { StatCard } from '../shared/formParts';
import { hrApi } from './api';
import { fullName, type Hr } from './hrStore';
import type { LeaveRequest } from './types';

interface Props {
  orgId: string;
  hr: Hr;
}

/** Head counts, departments and the leave waiting for a decision. */
export function HrDashboard({ orgId, hr }: Props) {
  const [pending, setPending] = useState<LeaveRequest[]>([]);
  useEffect(() => {
    let alive = true;
    hrApi
      .listLeaveRequests(orgId, 'pending')
      .then((list) => {
        if (alive) setPending(list);
      })
      .catch((error: unknown) => {
        console.error('[HR] Failed to load pending leave:', error);
      });
    return () => {
      alive = false;
    };
  }, [orgId]);

  const active = hr.employees.filter((one) => one.employment_status === 'active').length;
  const onLeave = hr.employees.filter((one) => one.employment_status === 'on_leave').length;
  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatCard
          label="Total Employees"
          value={String(hr.employees.length)}
          caption={`${String(active)} active`}
        />
        <StatCard label="Departments" value={String(hr.departments.length)} />
        <StatCard label="On Leave" value={String(onLeave)} />
        <StatCard label="Pending Leave Requests" value={String(pending.length)} />
      </div>
      <section className="rounded-md border p-3">
        <h3 className="mb-2 font-semibold">Departments</h3>
        {hr.departments.length === 0 ? (
          <p className="text-sm text-muted-foreground">No departments yet</p>
        ) : (
          <ul className="flex flex-col gap-1 text-sm">
            {hr.departments.map((department) => (
              <li key={department.id} className="flex justify-between gap-2">
                <span>{department.name}</span>
                <span className="text-muted-foreground">{`${String(department.employee_count)} employees`}</span>
              </li>
            ))}
          </ul>
        )}
      </section>
      {pending.length > 0 && (
        <section className="rounded-md border p-3">
          <h3 className="mb-2 font-semibold">Pending Leave Requests</h3>
          <ul className="flex flex-col gap-1 text-sm">
            {pending.slice(0, 5).map((leave) => (
              <li key={leave.id} className="flex flex-wrap justify-between gap-2">
                <span className="font-medium">{fullName(leave)}</span>
                <span>{leave.leave_type_name}</span>
                <span className="text-muted-foreground">{`${leave.start_date} — ${leave.end_date}`}</span>
              </li>
            ))}
          </ul>
        </section>
      )}
    </div>
  );
}
