import { Download, Eye, Trash2, Upload } from 'lucide-react';
import { useRef, useState } from 'react';
import { Chip } from '../../shared/Chip';
import { cellClass, failureText } from '../../shared/formStyles';
import { formatLocalDate } from '../../shared/format';
import { RowActions, SmallButton } from '../../shared/RowActions';
import { SearchableDropdown } from '../../shared/SearchableDropdown';
import {
  DOCUMENT_ACCEPT,
  deleteInstallation,
  documentDownloadUrl,
  listFacilities,
  listInstallations,
  uploadInstallationDocument,
} from '../api';
import { INSTALLATION_STATUS_LOOK, WARRANTY_LOOK, statusWords } from '../labels';
import { AddButton } from '../../shared/AddButton';
import { ConfirmDelete, FilterBar, FilterSelect, ListTable } from '../listParts';
import { INSTALLATION_STATUSES, WARRANTY_STATUSES, type Installation } from '../types';
import { usePagedList } from '../usePagedList';
import { InstallationDetails } from './InstallationDetails';
import { NewInstallationWizard } from './NewInstallationWizard';

const HEADINGS = [
  'Facility',
  'Machine',
  'Department',
  'Install Date',
  'Status',
  'Warranty',
  'Actions',
];

interface Notice {
  tone: 'ok' | 'error';
  text: string;
}

/** The installations with their documents, and the wizard that registers a new one. */
export function InstallationsTab({ orgId, canWrite }: { orgId: string; canWrite: boolean }) {
  const [facilityId, setFacilityId] = useState('');
  const [status, setStatus] = useState('');
  const [warranty, setWarranty] = useState('');
  const [wizard, setWizard] = useState(false);
  const [viewing, setViewing] = useState<Installation | null>(null);
  const [deleting, setDeleting] = useState<Installation | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [uploadingId, setUploadingId] = useState<string | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const uploadFor = useRef<Installation | null>(null);
  const filters = { facility_id: facilityId, status, warranty_status: warranty };
  const list = usePagedList(
    (page, perPage) => listInstallations(orgId, { ...filters, page, per_page: perPage }),
    JSON.stringify(filters),
  );

  if (wizard) {
    return (
      <NewInstallationWizard
        orgId={orgId}
        onCancel={() => {
          setWizard(false);
        }}
        onCreated={({ installation, documentError }) => {
          setWizard(false);
          setNotice(
            documentError === null
              ? {
                  tone: 'ok',
                  text: `Installation at ${installation.facility_name ?? 'the facility'} created.`,
                }
              : {
                  tone: 'error',
                  text: `The installation was created, but its document was not saved: ${documentError} Upload it again from the list.`,
                },
          );
          list.reload();
        }}
      />
    );
  }

  const upload = async (installation: Installation, file: File) => {
    setUploadingId(installation.id);
    try {
      await uploadInstallationDocument(orgId, installation.id, file);
      setNotice({ tone: 'ok', text: `Document "${file.name}" saved.` });
      list.reload();
    } catch (failure) {
      setNotice({
        tone: 'error',
        text: failureText(failure, 'The document could not be uploaded.'),
      });
    } finally {
      setUploadingId(null);
    }
  };

  const download = async (installation: Installation) => {
    try {
      window.open(await documentDownloadUrl(orgId, installation.id), '_blank', 'noopener');
    } catch (failure) {
      setNotice({ tone: 'error', text: failureText(failure, 'The document could not be opened.') });
    }
  };

  const searchFacilities = async (text: string) =>
    (await listFacilities(orgId, { search: text.trim(), per_page: 50 })).data.map((one) => ({
      value: one.id,
      label: one.name,
    }));

  return (
    <div className="flex flex-col gap-3">
      <FilterBar>
        <SearchableDropdown
          aria-label="Facility filter"
          className="w-64"
          value={facilityId}
          onChange={setFacilityId}
          onSearch={searchFacilities}
          placeholder="Search facilities..."
          emptyLabel="All Facilities"
        />
        <FilterSelect
          label="Status filter"
          all="All Statuses"
          value={status}
          options={INSTALLATION_STATUSES.map((one) => ({ value: one, label: statusWords(one) }))}
          onChange={setStatus}
        />
        <FilterSelect
          label="Warranty filter"
          all="All Warranty"
          value={warranty}
          options={WARRANTY_STATUSES.map((one) => ({ value: one, label: one }))}
          onChange={setWarranty}
        />
        {canWrite && (
          <AddButton
            className="ml-auto"
            label="New Installation"
            onClick={() => {
              setNotice(null);
              setWizard(true);
            }}
          />
        )}
      </FilterBar>
      {notice !== null && (
        <p
          role={notice.tone === 'error' ? 'alert' : 'status'}
          className={`rounded-md border px-3 py-2 text-sm ${notice.tone === 'error' ? 'border-destructive text-destructive' : 'text-green-700 dark:text-green-400'}`}
        >
          {notice.text}
        </p>
      )}
      <input
        ref={fileInput}
        type="file"
        accept={DOCUMENT_ACCEPT}
        className="hidden"
        aria-label="Installation document"
        onChange={(event) => {
          const file = event.target.files?.[0];
          const target = uploadFor.current;
          event.target.value = '';
          if (file !== undefined && target !== null) void upload(target, file);
        }}
      />
      <ListTable
        headings={HEADINGS}
        list={list}
        empty={list.rows.length === 0 ? 'No installations found' : null}
      >
        {list.rows.map((installation) => (
          <tr key={installation.id} className="border-t">
            <td className={cellClass}>{installation.facility_name ?? '—'}</td>
            <td className={cellClass}>{installation.machine_name ?? '—'}</td>
            <td className={cellClass}>{installation.department ?? '—'}</td>
            <td className={cellClass}>{formatLocalDate(installation.installation_date)}</td>
            <td className={cellClass}>
              <Chip look={INSTALLATION_STATUS_LOOK[installation.status]}>
                {statusWords(installation.status)}
              </Chip>
            </td>
            <td className={cellClass}>
              <Chip look={WARRANTY_LOOK[installation.warranty_status]}>
                {installation.warranty_status}
              </Chip>
            </td>
            <RowActions>
              <SmallButton
                icon={Eye}
                onClick={() => {
                  setViewing(installation);
                }}
              >
                View
              </SmallButton>
              {canWrite && (
                <SmallButton
                  icon={Upload}
                  label={`Upload document for ${installation.facility_name ?? 'installation'}`}
                  onClick={() => {
                    uploadFor.current = installation;
                    fileInput.current?.click();
                  }}
                >
                  {uploadingId === installation.id ? 'Uploading...' : 'Upload'}
                </SmallButton>
              )}
              {installation.has_document === true && (
                <SmallButton icon={Download} onClick={() => void download(installation)}>
                  Download
                </SmallButton>
              )}
              {canWrite && (
                <SmallButton
                  tone="danger"
                  icon={Trash2}
                  label={`Delete installation at ${installation.facility_name ?? ''}`}
                  onClick={() => {
                    setDeleting(installation);
                  }}
                />
              )}
            </RowActions>
          </tr>
        ))}
      </ListTable>
      {viewing !== null && (
        <InstallationDetails
          installation={viewing}
          onClose={() => {
            setViewing(null);
          }}
        />
      )}
      {deleting !== null && (
        <ConfirmDelete
          title="Delete Installation"
          message={`Are you sure you want to delete the installation at ${deleting.facility_name ?? 'this facility'}? This action cannot be undone.`}
          onClose={() => {
            setDeleting(null);
          }}
          onConfirm={async () => {
            await deleteInstallation(orgId, deleting.id);
            list.reload();
          }}
        />
      )}
    </div>
  );
}
