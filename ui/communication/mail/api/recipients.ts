import { api as windowApi } from '../../../core/api/client';
import { buildQuery } from '../../../core/api/query';
import type { RestClient } from '../../../core/api/restClient';
import type { RecipientSuggestion } from '../types';

const isSuggestion = (item: unknown): boolean =>
  typeof item === 'object' &&
  item !== null &&
  typeof (item as { email_address?: unknown }).email_address === 'string';

/** People the user has mailed with, matching the text (every one when it is blank). */
export function searchRecipients(
  text: string,
  client: RestClient = windowApi,
): Promise<RecipientSuggestion[]> {
  return client.requestList<RecipientSuggestion>(
    `/mail/contacts/search${buildQuery([['q', text.trim()]])}`,
    {},
    isSuggestion,
  );
}
