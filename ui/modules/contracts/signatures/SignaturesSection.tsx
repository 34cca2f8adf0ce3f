import { useCallback, useState } from 'react';
import { primaryButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { formatLocalDateTime } from '../../shared/format';
import { Section } from '../page/Section';
import type { DocumentVersion, StaffMember } from '../types';
import { RequestDialog } from './RequestDialog';
import { SignDialog } from './SignDialog';
import {
  MODE_LABELS,
  OPEN_REQUEST_STATUSES,
  SIGNER_LABELS,
  signaturesApi,
  type SignatureRequest,
  type Signer,
} from './signaturesApi';
import { runConfirmed } from '../confirmed';
import { useLoadedList } from '../../shared/useLoadedList';

interface Props {
  orgId: string;
  contractId: string;
  userId: string | null;
  staff: StaffMember[];
  document: DocumentVersion | null;
  canWrite: boolean;
  /** The contract page reloads (a completed request signs the contract). */
  onChanged: () => void;
}

const mayAct = (signer: Signer, userId: string | null) =>
  userId !== null &&
  signer.signer_user_id === userId &&
  (signer.status === 'PENDING' || signer.status === 'NOTIFIED');

/** Signature requests of the contract and the member's own signing. */
export function SignaturesSection(props: Props) {
  const { orgId, contractId, userId } = props;
  const [asking, setAsking] = useState(false);
  const [signing, setSigning] = useState<Signer | null>(null);
  const load = useCallback(() => signaturesApi.list(orgId, contractId), [orgId, contractId]);
  const { items: requests, reload } = useLoadedList(load, 'Contracts', 'signature requests');
  const { onChanged } = props;
  const changed = useCallback(() => {
    reload();
    onChanged();
  }, [reload, onChanged]);

  const open = requests.find((request) => OPEN_REQUEST_STATUSES.includes(request.status));
  const mine = open?.signers.find((signer) => mayAct(signer, userId));
  const cancel = (request: SignatureRequest) =>
    runConfirmed(
      'Cancel this signature request?',
      async () => {
        await signaturesApi.cancel(orgId, request.id);
        changed();
      },
      'The request was not cancelled',
    );
  const decline = (signer: Signer) =>
    runConfirmed(
      'Decline to sign this contract?',
      async () => {
        await signaturesApi.decline(orgId, signer.id);
        changed();
      },
      'The decline was not recorded',
    );

  return (
    <Section
      title="Signatures"
      actions={
        <>
          {mine !== undefined && (
            <button
              type="button"
              className={primaryButton}
              onClick={() => {
                setSigning(mine);
              }}
            >
              Sign Now
            </button>
          )}
          {open === undefined && props.canWrite && (
            <SmallButton
              onClick={() => {
                setAsking(true);
              }}
            >
              Request Signatures
            </SmallButton>
          )}
        </>
      }
    >
      {requests.length === 0 && (
        <p className="text-sm text-muted-foreground">No signature requests yet.</p>
      )}
      {requests.map((request) => (
        <div key={request.id} className="flex flex-col gap-1 rounded-md border p-2 text-sm">
          <div className="flex items-center justify-between gap-2">
            <span>
              <span className="font-medium">{request.status}</span> ·{' '}
              {MODE_LABELS[request.signing_mode] ?? request.signing_mode}
              {request.message !== null && request.message !== '' && ` · ${request.message}`}
            </span>
            {OPEN_REQUEST_STATUSES.includes(request.status) && props.canWrite && (
              <SmallButton onClick={() => void cancel(request)}>Cancel</SmallButton>
            )}
          </div>
          <ul className="flex flex-col gap-1">
            {request.signers.map((signer) => (
              <li key={signer.id} className="flex items-center justify-between gap-2">
                <span>
                  {request.signing_mode === 'SEQUENTIAL' && `${String(signer.sign_order)}. `}
                  {signer.signer_name}
                  {signer.signer_email !== null && (
                    <span className="text-xs text-muted-foreground"> {signer.signer_email}</span>
                  )}{' '}
                  · {SIGNER_LABELS[signer.status] ?? signer.status}
                  {signer.signed_at !== null && ` · ${formatLocalDateTime(signer.signed_at)}`}
                </span>
                {OPEN_REQUEST_STATUSES.includes(request.status) && mayAct(signer, userId) && (
                  <span className="flex gap-1">
                    <SmallButton
                      onClick={() => {
                        setSigning(signer);
                      }}
                    >
                      Sign
                    </SmallButton>
                    <SmallButton onClick={() => void decline(signer)}>Decline</SmallButton>
                  </span>
                )}
              </li>
            ))}
          </ul>
        </div>
      ))}
      {asking && (
        <RequestDialog
          orgId={orgId}
          contractId={contractId}
          staff={props.staff}
          onClose={() => {
            setAsking(false);
          }}
          onSent={() => {
            setAsking(false);
            changed();
          }}
        />
      )}
      {signing !== null && (
        <SignDialog
          orgId={orgId}
          contractId={contractId}
          signer={signing}
          document={props.document}
          onClose={() => {
            setSigning(null);
          }}
          onSigned={() => {
            setSigning(null);
            changed();
          }}
        />
      )}
    </Section>
  );
}
