import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import { currentMembership, inOrg } from '../../core/access.ts';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import { membershipOf } from '../organizations.ts';
import { installations } from './installations.ts';
import {
  BASE,
  FAULT_STATUSES,
  TRACKING_STATUSES,
  facilities,
  faults,
  machines,
  nameOf,
  ownRecord,
  trackings,
  withoutOrg,
  type FaultRecord,
  type IdParams,
  type OrgParams,
  type TrackingRecord,
} from './records.ts';

// Faults reported on installed machines: numbered per organisation, given a technician and
// tracked by entries whose status moves the fault along (resolved: completed).

const ReportBody = z.object({
  facility_machine_id: field.id(),
  description: field.text(5000),
});
const TrackingBody = z.object({
  status: field.oneOf(TRACKING_STATUSES),
  report_text: field.blankless(z.string().max(200_000, 'is too long')),
});
const AssignBody = z.object({ technician_id: field.id() });
const ListQuery = field.pageQuery(20, 100).extend({ status: field.optionalText(40) });

export function faultView(ctx: ServiceContext, fault: FaultRecord) {
  const orgId = fault.org_id;
  const installation = installations(ctx).get(fault.facility_machine_id);
  const { reported_by: _by, resolved_at: _at, ...fields } = withoutOrg(fault);
  return {
    ...fields,
    facility_name: nameOf(
      installation ? facilities(ctx).get(installation.facility_id) : undefined,
      orgId,
    ),
    machine_name: nameOf(
      installation ? machines(ctx).get(installation.machine_id) : undefined,
      orgId,
    ),
  };
}

const trackingView = (tracking: TrackingRecord) => {
  const { fault_id: _fault, created_by: _by, ...fields } = withoutOrg(tracking);
  return fields;
};

/** The next "FLT-0001" number of the organisation. */
function nextNumber(ctx: ServiceContext, orgId: string): string {
  const taken = faults(ctx)
    .where({ org_id: orgId })
    .map((one) => Number(/^FLT-(\d+)$/.exec(one.fault_number)?.[1]))
    .filter(Number.isFinite);
  return `FLT-${String(Math.max(0, ...taken) + 1).padStart(4, '0')}`;
}

/** Where a tracking entry moves its fault. */
const statusAfter: Record<TrackingRecord['status'], FaultRecord['status']> = {
  IN_PROGRESS: 'IN_PROGRESS',
  RESOLVED: 'COMPLETED',
  NOT_RESOLVED: 'IN_PROGRESS',
};

export function reportFault(
  ctx: ServiceContext,
  orgId: string,
  userId: string,
  input: { facility_machine_id: string; description: string },
): FaultRecord {
  ownRecord(
    installations(ctx).get(input.facility_machine_id),
    orgId,
    'installation',
    'facility_machine_id',
  );
  return ctx.store.transaction(() =>
    faults(ctx).insert({
      id: ctx.store.newId(),
      org_id: orgId,
      fault_number: nextNumber(ctx, orgId),
      description: input.description,
      facility_machine_id: input.facility_machine_id,
      status: 'PENDING',
      technician_id: null,
      reported_by: userId,
      created_at: ctx.clock.iso(),
      resolved_at: null,
    }),
  );
}

export function addTracking(
  ctx: ServiceContext,
  fault: FaultRecord,
  userId: string,
  input: { status: TrackingRecord['status']; report_text?: string | null },
): TrackingRecord {
  return ctx.store.transaction(() => {
    const now = ctx.clock.iso();
    const tracking = trackings(ctx).insert({
      id: ctx.store.newId(),
      org_id: fault.org_id,
      fault_id: fault.id,
      status: input.status,
      report_text: input.report_text ?? null,
      created_by: userId,
      created_at: now,
    });
    if (fault.status !== 'CANCELLED') {
      const status = statusAfter[input.status];
      faults(ctx).update(fault.id, {
        status,
        resolved_at: status === 'COMPLETED' ? now : null,
      });
    }
    return tracking;
  });
}

export function faultRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  const READ = inOrg('sanarel.faults.read');
  const WRITE = inOrg('sanarel.faults.write');
  const faultOf = (orgId: string, id: string) => ownRecord(faults(ctx).get(id), orgId, 'fault');

  app.get<{ Params: OrgParams }>(`${BASE}/faults`, READ, async (request) => {
    const query = parseInput(ListQuery, request.query, 'query');
    if (query.status && !(FAULT_STATUSES as readonly string[]).includes(query.status)) {
      throw badRequest(`The query field "status" must be one of ${FAULT_STATUSES.join(', ')}.`);
    }
    const filter = {
      org_id: currentMembership(request).org_id,
      ...(query.status ? { status: query.status as FaultRecord['status'] } : {}),
    };
    const page = faults(ctx).page(filter, {
      page: query.page,
      perPage: query.per_page,
      orderBy: [['created_at', 'desc']],
    });
    return {
      data: page.items.map((one) => faultView(ctx, one)),
      total: page.total,
      page: query.page,
      per_page: query.per_page,
    };
  });

  app.get<{ Params: IdParams }>(`${BASE}/faults/:id`, READ, async (request) =>
    faultView(ctx, faultOf(currentMembership(request).org_id, request.params.id)),
  );

  app.post<{ Params: OrgParams }>(`${BASE}/faults`, WRITE, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    const fault = reportFault(ctx, org_id, user_id, parseInput(ReportBody, request.body));
    return reply.code(201).send(faultView(ctx, fault));
  });

  app.get<{ Params: IdParams }>(`${BASE}/faults/:id/trackings`, READ, async (request) => {
    const fault = faultOf(currentMembership(request).org_id, request.params.id);
    return trackings(ctx)
      .where({ fault_id: fault.id }, { orderBy: [['created_at', 'desc']] })
      .map(trackingView);
  });

  app.post<{ Params: IdParams }>(`${BASE}/faults/:id/trackings`, WRITE, async (request, reply) => {
    const { org_id, user_id } = currentMembership(request);
    const fault = faultOf(org_id, request.params.id);
    const tracking = addTracking(ctx, fault, user_id, parseInput(TrackingBody, request.body));
    return reply.code(201).send(trackingView(tracking));
  });

  app.post<{ Params: IdParams }>(`${BASE}/faults/:id/assign`, WRITE, async (request) => {
    const orgId = currentMembership(request).org_id;
    const fault = faultOf(orgId, request.params.id);
    const body = parseInput(AssignBody, request.body);
    if (!membershipOf(ctx, orgId, body.technician_id)) {
      throw badRequest('The technician must be a member of the organization.');
    }
    const status = fault.status === 'PENDING' ? 'IN_PROGRESS' : fault.status;
    return faultView(
      ctx,
      faults(ctx).update(fault.id, { technician_id: body.technician_id, status }),
    );
  });

  app.delete<{ Params: IdParams }>(`${BASE}/faults/:id/assign`, WRITE, async (request) => {
    const fault = faultOf(currentMembership(request).org_id, request.params.id);
    return faultView(ctx, faults(ctx).update(fault.id, { technician_id: null }));
  });
}
