import type {
  Installation,
  InstallationFormValues,
  InstallationInput,
  Paged,
  UploadTicket,
} from '../types';
import { asPage, client, pathOf, query, required } from './common';
import { decimalOrNull } from './facilities';

export interface InstallationFilters {
  facility_id?: string;
  status?: string;
  warranty_status?: string;
  page?: number;
  per_page?: number;
}

export const listInstallations = async (
  orgId: string,
  filters: InstallationFilters = {},
): Promise<Paged<Installation>> =>
  asPage<Installation>(await client.get(orgId, `/installations${query({ ...filters })}`));

export const getInstallation = (orgId: string, id: string) =>
  required(client.get<Installation>(orgId, pathOf`/installations/${id}`));

/** Empty form values: today's local date for the installation and the warranty start. */
export function emptyInstallationValues(today: string): InstallationFormValues {
  return {
    customer_id: '',
    machine_id: '',
    facility_id: '',
    latitude: '',
    longitude: '',
    installation_date: today,
    status: 'OPERATIONAL',
    department: '',
    warranty_status: 'VALID',
    warranty_start_date: today,
    warranty_period: '',
    report_text: '',
  };
}

const blankToNull = (text: string): string | null => (text.trim() === '' ? null : text.trim());

/** Why values cannot be sent, or null when they can. */
export function installationProblem(values: InstallationFormValues): string | null {
  if (values.customer_id === '') return 'Choose a customer.';
  if (values.machine_id === '') return 'Choose a machine.';
  if (values.facility_id === '') return 'Choose a facility.';
  const latitude = decimalOrNull(values.latitude);
  const longitude = decimalOrNull(values.longitude);
  if (Number.isNaN(latitude) || (latitude !== null && Math.abs(latitude) > 90)) {
    return 'Latitude must be a number between -90 and 90.';
  }
  if (Number.isNaN(longitude) || (longitude !== null && Math.abs(longitude) > 180)) {
    return 'Longitude must be a number between -180 and 180.';
  }
  if ((latitude === null) !== (longitude === null)) {
    return 'Give both latitude and longitude, or neither.';
  }
  const period = values.warranty_period.trim();
  if (period !== '' && !/^\d+$/.test(period)) {
    return 'The warranty period must be a whole number of months.';
  }
  return null;
}

/** What the service takes: coordinates as decimals, the period as whole months, blanks as null. */
export function parseInstallationValues(values: InstallationFormValues): InstallationInput {
  const period = values.warranty_period.trim();
  return {
    customer_id: blankToNull(values.customer_id),
    machine_id: values.machine_id,
    facility_id: values.facility_id,
    latitude: decimalOrNull(values.latitude),
    longitude: decimalOrNull(values.longitude),
    installation_date: blankToNull(values.installation_date),
    status: values.status,
    department: blankToNull(values.department),
    warranty_status: values.warranty_status,
    warranty_start_date: blankToNull(values.warranty_start_date),
    warranty_period: period === '' ? null : Number.parseInt(period, 10),
    report_text: blankToNull(values.report_text),
  };
}

/** Form values from a stored installation (or a task's saved form data). */
export function installationValues(
  installation: Partial<Installation> | Partial<InstallationFormValues>,
  today: string,
): InstallationFormValues {
  const empty = emptyInstallationValues(today);
  const text = (value: unknown, fallback: string) =>
    typeof value === 'string' || typeof value === 'number' ? String(value) : fallback;
  const source = installation as Record<string, unknown>;
  return {
    customer_id: text(source.customer_id, ''),
    machine_id: text(source.machine_id, ''),
    facility_id: text(source.facility_id, ''),
    latitude: text(source.latitude, ''),
    longitude: text(source.longitude, ''),
    installation_date: text(source.installation_date, empty.installation_date),
    status: (source.status as InstallationFormValues['status'] | undefined) ?? empty.status,
    department: text(source.department, ''),
    warranty_status:
      (source.warranty_status as InstallationFormValues['warranty_status'] | undefined) ??
      empty.warranty_status,
    warranty_start_date: text(source.warranty_start_date, empty.warranty_start_date),
    warranty_period: text(source.warranty_period, ''),
    report_text: text(source.report_text, ''),
  };
}

export const createInstallation = (orgId: string, values: InstallationFormValues) =>
  required(client.post<Installation>(orgId, '/installations', parseInstallationValues(values)));

export const updateInstallation = (orgId: string, id: string, values: InstallationFormValues) =>
  required(
    client.put<Installation>(orgId, pathOf`/installations/${id}`, parseInstallationValues(values)),
  );

/** Changes some fields of an installation (such as only its `report_text`). */
export const patchInstallation = (orgId: string, id: string, fields: Partial<InstallationInput>) =>
  required(client.put<Installation>(orgId, pathOf`/installations/${id}`, fields));

export async function deleteInstallation(orgId: string, id: string): Promise<void> {
  await client.delete(orgId, pathOf`/installations/${id}`);
}

// ---- The report document ----

export const DOCUMENT_EXTENSIONS = ['pdf', 'doc', 'docx', 'jpg', 'jpeg', 'png'] as const;
export const DOCUMENT_ACCEPT = DOCUMENT_EXTENSIONS.map((ext) => `.${ext}`).join(',');
export const MAX_DOCUMENT_BYTES = 10 * 1024 * 1024;

const DOCUMENT_TYPES: Record<string, string> = {
  pdf: 'application/pdf',
  doc: 'application/msword',
  docx: 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  jpg: 'image/jpeg',
  jpeg: 'image/jpeg',
  png: 'image/png',
};

/** The content type a document is sent with, by its extension; null for a refused file. */
export function documentType(fileName: string): string | null {
  const ext = fileName.toLowerCase().split('.').pop() ?? '';
  return DOCUMENT_TYPES[ext] ?? null;
}

/** Why a file cannot be attached as a report, or null when it can. */
export function documentProblem(file: { name: string; size: number }): string | null {
  if (documentType(file.name) === null) {
    return 'Choose a PDF, Word document or JPEG/PNG picture (.pdf, .doc, .docx, .jpg, .jpeg, .png).';
  }
  if (file.size > MAX_DOCUMENT_BYTES) return 'The document is larger than 10 MB.';
  if (file.size === 0) return 'The document is empty.';
  return null;
}

/**
 * Attaches a report document to an installation in three steps: ask for an upload address, PUT
 * the bytes there with only their content type, then confirm with the returned key. Any failed
 * step rejects, so a document is never reported as saved when it was not.
 */
export async function uploadInstallationDocument(
  orgId: string,
  installationId: string,
  file: File,
): Promise<void> {
  const problem = documentProblem(file);
  if (problem !== null) throw new Error(problem);
  const contentType = documentType(file.name) ?? 'application/octet-stream';
  const ticket = await required(
    client.post<UploadTicket>(orgId, pathOf`/installations/${installationId}/upload-url`, {
      filename: file.name,
      content_type: contentType,
    }),
  );
  const response = await fetch(ticket.upload_url, {
    method: 'PUT',
    headers: { 'Content-Type': contentType },
    body: file,
  });
  if (!response.ok) {
    throw new Error(`The document could not be uploaded (HTTP ${String(response.status)}).`);
  }
  await client.post(orgId, pathOf`/installations/${installationId}/confirm-upload`, {
    s3_key: ticket.s3_key,
  });
}

export async function documentDownloadUrl(orgId: string, installationId: string): Promise<string> {
  const answer = await required(
    client.get<{ download_url?: string }>(
      orgId,
      pathOf`/installations/${installationId}/download-url`,
    ),
  );
  if (typeof answer.download_url !== 'string' || !/^https?:\/\//i.test(answer.download_url)) {
    throw new Error('The service did not give a download address.');
  }
  return answer.download_url;
}
