import { contractsClient, pathOf, type ModuleClient } from '../../shared/moduleClient';

// Comments on a contract and the service's analyses of its document.

export interface ContractComment {
  id: string;
  user_id: string;
  content: string;
  mentions: string[];
  created_at: string;
}

export const ANALYSIS_TYPES = ['metadata', 'summary', 'risk', 'clauses'] as const;
export type AnalysisType = (typeof ANALYSIS_TYPES)[number];

export interface Analysis {
  id: string;
  analysis_type: string;
  status: string;
  processing_time_ms: number | null;
  error: string | null;
  result: Record<string, unknown> | null;
}

const list = <T>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

export function createDiscussionApi(client: ModuleClient = contractsClient) {
  const base = (contractId: string) => pathOf`/contracts/${contractId}`;
  return {
    listComments: async (orgId: string, contractId: string) =>
      list<ContractComment>(await client.get(orgId, `${base(contractId)}/comments`)),
    addComment: (orgId: string, contractId: string, content: string, mentions: string[]) =>
      client.post<ContractComment>(orgId, `${base(contractId)}/comments`, {
        content,
        ...(mentions.length === 0 ? {} : { mentions }),
      }),
    deleteComment: (orgId: string, contractId: string, commentId: string) =>
      client.delete(orgId, `${base(contractId)}${pathOf`/comments/${commentId}`}`),
    listAnalyses: async (orgId: string, contractId: string) =>
      list<Analysis>(await client.get(orgId, `${base(contractId)}/analysis`)),
    analyze: (orgId: string, contractId: string, types: readonly string[]) =>
      client.post(orgId, `${base(contractId)}/analyze`, { types }),
    retry: (orgId: string, contractId: string, analysisId: string) =>
      client.post(orgId, `${base(contractId)}${pathOf`/analysis/${analysisId}/retry`}`),
  };
}

export const discussionApi = createDiscussionApi();

/** Whether the service is still working on any of the analyses. */
export const anyRunning = (analyses: readonly Pick<Analysis, 'status'>[]): boolean =>
  analyses.some((one) => one.status === 'PENDING' || one.status === 'PROCESSING');
