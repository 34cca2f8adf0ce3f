import type { FastifyInstance } from 'fastify';
import { z } from 'zod';
import type { ServiceContext } from '../../core/context.ts';
import { badRequest, notFound, parseInput } from '../../core/errors.ts';
import * as field from '../../core/fields.ts';
import {
  ANALYSIS_TYPES,
  BASE,
  READ,
  WRITE,
  contracts,
  contractOf,
  parties,
  versions,
  type AnalysisType,
  type ContractRecord,
  type IdParams,
} from './records.ts';

// Document analysis, one record per type and contract, run by the service in the background:
// PENDING, then PROCESSING, then COMPLETED with its result (or FAILED with the reason), each
// step on the service clock. The results are read from the contract's record and, for text
// documents, from the document itself.

export const ANALYSIS_JOB = 'contracts.analysis';
export const QUEUE_MS = 2000;
export const PROCESSING_MS = 3000;

export interface AnalysisRecord {
  id: string;
  org_id: string;
  contract_id: string;
  analysis_type: AnalysisType;
  status: 'PENDING' | 'PROCESSING' | 'COMPLETED' | 'FAILED';
  processing_time_ms: number | null;
  error: string | null;
  result: Record<string, unknown> | null;
  started_at: string | null;
  created_at: string;
}

export const analyses = (ctx: ServiceContext) =>
  ctx.store.collection<AnalysisRecord>('contract_analyses', { indexes: [['contract_id']] });

const AnalyzeBody = z.object({
  types: z
    .array(field.oneOf(ANALYSIS_TYPES), { error: 'must be a list of analysis types' })
    .min(1, 'must name at least one analysis type')
    .default([...ANALYSIS_TYPES]),
});

function documentText(ctx: ServiceContext, contract: ContractRecord): string {
  const version = contract.current_version_id
    ? versions(ctx).get(contract.current_version_id)
    : undefined;
  if (!version || !version.content_type.startsWith('text/')) return '';
  return (ctx.store.blobs.get(version.media_id) ?? Buffer.alloc(0))
    .toString('utf8')
    .slice(0, 200_000);
}

const sentences = (text: string): string[] =>
  text
    .split(/(?<=[.!?])\s+|\n+/)
    .map((one) => one.trim())
    .filter((one) => one.length > 0);

function riskOf(contract: ContractRecord, text: string) {
  const risks: { title: string; description: string }[] = [];
  if (!contract.expiry_date) {
    risks.push({ title: 'No end date', description: 'The contract has no expiry date.' });
  }
  if (contract.renewal_type === 'AUTO') {
    risks.push({
      title: 'Automatic renewal',
      description: 'The contract renews unless cancelled in time.',
    });
  }
  if ((contract.value ?? 0) >= 100_000) {
    risks.push({
      title: 'High value',
      description: `The contract is worth ${String(contract.value)} ${contract.currency}.`,
    });
  }
  if (/unlimited liability|indemnif/i.test(text)) {
    risks.push({
      title: 'Liability',
      description: 'The document speaks of indemnity or unlimited liability.',
    });
  }
  const score = Math.min(10, 2 + risks.length * 2);
  return { score, level: score <= 3 ? 'low' : score <= 6 ? 'medium' : 'high', risks };
}

function resultOf(ctx: ServiceContext, contract: ContractRecord, type: AnalysisType) {
  const text = documentText(ctx, contract);
  switch (type) {
    case 'metadata':
      return {
        parties: parties(ctx)
          .where({ contract_id: contract.id })
          .map((party) => ({ name: party.name })),
        effective_date: contract.effective_date,
        expiry_date: contract.expiry_date,
        value: contract.value,
        currency: contract.currency,
        renewal_type: contract.renewal_type,
      };
    case 'summary': {
      const lines = sentences(text || contract.description || contract.title);
      return { summary: lines.slice(0, 2).join(' '), key_points: lines.slice(0, 5) };
    }
    case 'risk':
      return riskOf(contract, text);
    case 'clauses': {
      const clauses = [...text.matchAll(/^(\d+(?:\.\d+)*)[.)]?\s+([^\n]+)\n?([^\n]*)/gm)].map(
        (match) => ({
          type: (match[2] ?? '').split(/\s+/)[0]?.toLowerCase() ?? 'clause',
          title: (match[2] ?? '').trim(),
          text: (match[3] ?? '').trim(),
          section: match[1] ?? '',
        }),
      );
      return { clauses };
    }
  }
}

function step(ctx: ServiceContext, id: string): void {
  const record = analyses(ctx).get(id);
  if (!record) return;
  if (record.status === 'PENDING') {
    analyses(ctx).update(id, { status: 'PROCESSING', started_at: ctx.clock.iso() });
    ctx.scheduler.after(ANALYSIS_JOB, PROCESSING_MS, {}, id);
    return;
  }
  if (record.status !== 'PROCESSING') return;
  const elapsed = ctx.clock.now() - Date.parse(record.started_at ?? ctx.clock.iso());
  const contract = contracts(ctx).get(record.contract_id);
  if (!contract || contract.is_deleted) {
    analyses(ctx).delete(id);
    return;
  }
  if (!contract.current_version_id) {
    analyses(ctx).update(id, {
      status: 'FAILED',
      error: 'The contract has no document to analyse. Upload one and retry.',
      processing_time_ms: elapsed,
    });
    return;
  }
  analyses(ctx).update(id, {
    status: 'COMPLETED',
    result: resultOf(ctx, contract, record.analysis_type),
    error: null,
    processing_time_ms: elapsed,
  });
}

export function setupAnalysis(ctx: ServiceContext): void {
  ctx.scheduler.handle(ANALYSIS_JOB, (_payload, job) => {
    step(ctx, job.id);
  });
}

function queue(ctx: ServiceContext, contract: ContractRecord, type: AnalysisType): void {
  const existing = analyses(ctx).first({ contract_id: contract.id, analysis_type: type });
  if (existing && (existing.status === 'PENDING' || existing.status === 'PROCESSING')) return;
  const id = existing?.id ?? ctx.store.newId();
  analyses(ctx).put({
    id,
    org_id: contract.org_id,
    contract_id: contract.id,
    analysis_type: type,
    status: 'PENDING',
    processing_time_ms: null,
    error: null,
    result: null,
    started_at: null,
    created_at: ctx.clock.iso(),
  });
  ctx.scheduler.after(ANALYSIS_JOB, QUEUE_MS, {}, id);
}

const view = ({ org_id: _org, started_at: _started, ...record }: AnalysisRecord) => record;

export function analysisRoutes(app: FastifyInstance, ctx: ServiceContext): void {
  app.post<IdParams>(`${BASE}/contracts/:id/analyze`, WRITE, async (request, reply) => {
    const contract = contractOf(ctx, request.params.orgId, request.params.id);
    const body = parseInput(AnalyzeBody, request.body);
    for (const type of new Set(body.types)) queue(ctx, contract, type);
    return reply.code(202).send({ queued: [...new Set(body.types)] });
  });

  app.get<IdParams>(`${BASE}/contracts/:id/analysis`, READ, async (request) => {
    const contract = contractOf(ctx, request.params.orgId, request.params.id);
    const order = (type: string) => ANALYSIS_TYPES.indexOf(type as AnalysisType);
    return analyses(ctx)
      .where({ contract_id: contract.id })
      .sort((a, b) => order(a.analysis_type) - order(b.analysis_type))
      .map(view);
  });

  app.post<{ Params: { orgId: string; id: string; analysisId: string } }>(
    `${BASE}/contracts/:id/analysis/:analysisId/retry`,
    WRITE,
    async (request, reply) => {
      const contract = contractOf(ctx, request.params.orgId, request.params.id);
      const record = analyses(ctx).get(request.params.analysisId);
      if (!record || record.contract_id !== contract.id) throw notFound('Analysis not found');
      if (record.status !== 'FAILED') throw badRequest('Only a failed analysis can be retried.');
      queue(ctx, contract, record.analysis_type);
      return reply.code(202).send({ queued: [record.analysis_type] });
    },
  );
}
