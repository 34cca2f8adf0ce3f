import { ArrowLeft } from 'lucide-react';
import type { OrgMember } from '../../../core/api/types';
import { secondaryButton } from '../../shared/formStyles';
import { formatLocalDate, formatLocalDateTime } from '../../shared/format';
import { contractMoney, eventLabel } from '../rules';

const SIGNABLE = ['APPROVED', 'SIGNED', 'ACTIVE'];
import { CategoryBadge, StatusBadge } from '../StatusBadge';
import { AnalysisSection } from '../discussion/AnalysisSection';
import { CommentsSection } from '../discussion/CommentsSection';
import { SignaturesSection } from '../signatures/SignaturesSection';
import { DetailsForm } from './DetailsForm';
import { DocumentSection } from './DocumentSection';
import { PartiesSection } from './PartiesSection';
import { RemindersSection } from './RemindersSection';
import { Section } from './Section';
import { StatusSection } from './StatusSection';
import { useContractPage } from './useContractPage';
import { ErrorLine } from '../../shared/ErrorLine';

interface Props {
  orgId: string;
  userId: string | null;
  can: (key: string) => boolean;
  members: OrgMember[];
  contractId: string;
  onBack: () => void;
}

/** One contract: its workflow, document, details, parties, activity and reminders. */
export function ContractPage({ orgId, userId, can, contractId, onBack }: Props) {
  const { data, error, reload } = useContractPage(orgId, contractId, userId);
  const canWrite = can('contracts.contracts.write');
  const back = (
    <button type="button" className={`${secondaryButton} self-start`} onClick={onBack}>
      <ArrowLeft className="h-4 w-4" aria-hidden /> {error === null ? 'Back' : 'Go back'}
    </button>
  );
  if (error !== null) {
    return (
      <div className="flex flex-col items-center gap-3 p-10">
        <ErrorLine error={error} />
        {back}
      </div>
    );
  }
  if (data === null) {
    return (
      <p role="status" className="p-10 text-center text-sm text-muted-foreground">
        Loading contract...
      </p>
    );
  }
  const { contract } = data;
  const category = data.categories.find((one) => one.id === contract.category_id);
  const common = { orgId, contractId, canWrite, onChanged: reload };

  return (
    <div className="flex flex-col gap-4 pb-6">
      {back}
      <header className="flex flex-wrap items-center gap-2">
        <h2 className="text-lg font-semibold">{contract.title}</h2>
        {contract.reference_number !== null && contract.reference_number !== '' && (
          <span className="text-sm text-muted-foreground">#{contract.reference_number}</span>
        )}
        <StatusBadge status={contract.status} />
        {contract.category_name !== null && contract.category_name !== '' && (
          <CategoryBadge name={contract.category_name} color={category?.color} />
        )}
      </header>
      <div className="grid gap-4 lg:grid-cols-2">
        <StatusSection
          orgId={orgId}
          contract={contract}
          approvals={data.approvals}
          roleNames={data.roleNames}
          canWrite={canWrite}
          onChanged={reload}
        />
        <DocumentSection {...common} versions={data.versions} />
        <Section title="Contract Details">
          <dl className="grid grid-cols-2 gap-x-4 gap-y-1 text-sm">
            <dt className="text-muted-foreground">Value</dt>
            <dd>{contractMoney(contract.value, contract.currency || 'USD')}</dd>
            <dt className="text-muted-foreground">Effective Date</dt>
            <dd>
              {contract.effective_date === null ? '-' : formatLocalDate(contract.effective_date)}
            </dd>
            <dt className="text-muted-foreground">Expiry Date</dt>
            <dd>{contract.expiry_date === null ? '-' : formatLocalDate(contract.expiry_date)}</dd>
            <dt className="text-muted-foreground">Renewal</dt>
            <dd>{contract.renewal_type}</dd>
            {contract.description !== null && contract.description !== '' && (
              <>
                <dt className="text-muted-foreground">Description</dt>
                <dd className="whitespace-pre-wrap">{contract.description}</dd>
              </>
            )}
          </dl>
        </Section>
        <PartiesSection {...common} parties={data.parties} />
        <Section title="Activity">
          {data.events.length === 0 ? (
            <p className="text-sm text-muted-foreground">No activity yet.</p>
          ) : (
            <ul className="flex max-h-64 flex-col gap-1 overflow-auto text-sm">
              {data.events.map((event, index) => (
                <li key={event.id ?? index} className="flex justify-between gap-2">
                  <span className="capitalize">{eventLabel(event.event_type)}</span>
                  <span className="text-xs text-muted-foreground">
                    {formatLocalDateTime(event.created_at)}
                  </span>
                </li>
              ))}
            </ul>
          )}
        </Section>
        <RemindersSection {...common} reminders={data.reminders} />
        {SIGNABLE.includes(contract.status) && (
          <SignaturesSection
            {...common}
            userId={userId}
            staff={data.staff}
            document={data.versions[0] ?? null}
          />
        )}
        <AnalysisSection orgId={orgId} contractId={contractId} canWrite={canWrite} />
      </div>
      <CommentsSection orgId={orgId} contractId={contractId} userId={userId} staff={data.staff} />
      {canWrite && (
        <DetailsForm
          key={contract.updated_at ?? contract.created_at}
          orgId={orgId}
          contract={contract}
          categories={data.categories}
          onChanged={reload}
        />
      )}
    </div>
  );
}
