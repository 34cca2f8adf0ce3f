import { hrClient, pathOf, queryString, type ModuleClient } from '../shared/moduleClient';
import { staffOf } from '../shared/modulePermissions';
import type {
  AttendanceRecord,
  Department,
  DepartmentInput,
  Employee,
  EmployeeInput,
  LeaveRequest,
  LeaveType,
  LeaveTypeInput,
  LeaveUsage,
} from './types';

const list = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

/** The HR service's calls, scoped by organisation. */
export function createHrApi(client: ModuleClient = hrClient) {
  return {
    syncMembers: (orgId: string) => client.post(orgId, '/employees/sync-members'),
    listEmployees: async (
      orgId: string,
      filters: { search?: string; department_id?: string; status?: string } = {},
    ) =>
      list<Employee>(
        await client.get(orgId, `/employees${queryString(filters, { dropEmpty: true })}`),
      ),
    createEmployee: (orgId: string, input: EmployeeInput) =>
      client.post<Employee>(orgId, '/employees', input),
    updateEmployee: (orgId: string, id: string, input: EmployeeInput) =>
      client.put<Employee>(orgId, pathOf`/employees/${id}`, input),
    deleteEmployee: (orgId: string, id: string) => client.delete(orgId, pathOf`/employees/${id}`),
    listDepartments: async (orgId: string) =>
      list<Department>(await client.get(orgId, '/departments')),
    createDepartment: (orgId: string, input: DepartmentInput) =>
      client.post(orgId, '/departments', input),
    updateDepartment: (orgId: string, id: string, input: DepartmentInput) =>
      client.put(orgId, pathOf`/departments/${id}`, input),
    deleteDepartment: (orgId: string, id: string) =>
      client.delete(orgId, pathOf`/departments/${id}`),
    clockIn: (orgId: string, body: { employee_id: string; notes?: string; date?: string }) =>
      client.post(orgId, '/attendance/clock-in', body),
    clockOut: (orgId: string, body: { employee_id: string; notes?: string; date?: string }) =>
      client.post(orgId, '/attendance/clock-out', body),
    listAttendance: async (
      orgId: string,
      filters: { date_from?: string; date_to?: string; employee_id?: string },
    ) =>
      list<AttendanceRecord>(
        await client.get(orgId, `/attendance${queryString(filters, { dropEmpty: true })}`),
      ),
    getAttendanceSummary: (orgId: string, filters: { date_from?: string; date_to?: string }) =>
      client.get<Record<string, number>>(
        orgId,
        `/attendance/summary${queryString(filters, { dropEmpty: true })}`,
      ),
    listLeaveTypes: async (orgId: string) =>
      list<LeaveType>(await client.get(orgId, '/leave-types')),
    createLeaveType: (orgId: string, input: LeaveTypeInput) =>
      client.post(orgId, '/leave-types', input),
    updateLeaveType: (orgId: string, id: string, input: LeaveTypeInput) =>
      client.put(orgId, pathOf`/leave-types/${id}`, input),
    deleteLeaveType: (orgId: string, id: string) =>
      client.delete(orgId, pathOf`/leave-types/${id}`),
    listLeaveRequests: async (orgId: string, status = '') =>
      list<LeaveRequest>(
        await client.get(orgId, `/leave-requests${queryString({ status }, { dropEmpty: true })}`),
      ),
    createLeaveRequest: (
      orgId: string,
      input: {
        employee_id: string;
        leave_type_id: string;
        start_date: string;
        end_date: string;
        days_requested: number;
        reason?: string;
      },
    ) => client.post<LeaveRequest>(orgId, '/leave-requests', input),
    approveLeave: (orgId: string, id: string) =>
      client.put(orgId, pathOf`/leave-requests/${id}/approve`),
    rejectLeave: (orgId: string, id: string, reason: string) =>
      client.put(orgId, pathOf`/leave-requests/${id}/reject`, { rejection_reason: reason }),
    recallLeave: (orgId: string, id: string) =>
      client.put(orgId, pathOf`/leave-requests/${id}/recall`),
    getLeaveUsage: (orgId: string, employeeId: string, leaveTypeId: string, year?: number) =>
      client.get<LeaveUsage>(
        orgId,
        `/leave-usage${queryString({ employee_id: employeeId, leave_type_id: leaveTypeId, year })}`,
      ),
    listStaff: async (orgId: string) => staffOf(await client.get(orgId, '/staff'), 'hr_role'),
    setStaffPermissions: (orgId: string, userId: string, permissions: string[]) =>
      client.put(orgId, pathOf`/staff/${userId}`, { permissions }),
    removeStaffAccess: (orgId: string, userId: string) =>
      client.delete(orgId, pathOf`/staff/${userId}`),
  };
}

export const hrApi = createHrApi();
