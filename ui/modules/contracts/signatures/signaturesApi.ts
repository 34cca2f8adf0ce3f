import { contractsClient, pathOf, type ModuleClient } from '../../shared/moduleClient';

// Signature requests on a contract and the signing of them.

export interface Signer {
  id: string;
  signer_name: string;
  signer_email: string | null;
  signer_user_id: string | null;
  sign_order: number;
  status: string;
  signed_at: string | null;
}

export interface SignatureRequest {
  id: string;
  status: string;
  signing_mode: string;
  message: string | null;
  signers: Signer[];
}

export interface SignerInput {
  signer_name: string;
  signer_email?: string;
  signer_user_id?: string;
  sign_order?: number;
}

export const OPEN_REQUEST_STATUSES = ['ACTIVE', 'PENDING'];
export const SIGNER_LABELS: Readonly<Record<string, string>> = {
  PENDING: 'Awaiting',
  NOTIFIED: 'Notified',
  SIGNED: 'Signed',
  DECLINED: 'Declined',
};
export const MODE_LABELS: Readonly<Record<string, string>> = {
  PARALLEL: 'All at once',
  SEQUENTIAL: 'In order',
};

export function createSignaturesApi(client: ModuleClient = contractsClient) {
  return {
    list: async (orgId: string, contractId: string) => {
      const answer = await client.get<{ data?: unknown }>(
        orgId,
        pathOf`/contracts/${contractId}/signature-requests`,
      );
      return Array.isArray(answer?.data) ? (answer.data as SignatureRequest[]) : [];
    },
    request: (
      orgId: string,
      contractId: string,
      body: { signing_mode: string; message?: string; signers: SignerInput[] },
    ) => client.post(orgId, pathOf`/contracts/${contractId}/signature-requests`, body),
    cancel: (orgId: string, requestId: string) =>
      client.post(orgId, pathOf`/signature-requests/${requestId}/cancel`),
    sign: (orgId: string, signerId: string, image: string, type: 'DRAW' | 'TYPE') =>
      client.post(orgId, pathOf`/signers/${signerId}/sign`, {
        signature_image: image,
        signature_type: type,
      }),
    decline: (orgId: string, signerId: string) =>
      client.post(orgId, pathOf`/signers/${signerId}/decline`),
  };
}

export const signaturesApi = createSignaturesApi();
