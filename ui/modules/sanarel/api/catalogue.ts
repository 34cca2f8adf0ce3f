import type { NamedItem } from '../types';
import { asList, client, pathOf, required } from './common';

/** The three name lists of the settings. */
export type NameList = 'facility-types' | 'manufacturers' | 'machine-categories';

export const listNames = async (orgId: string, list: NameList): Promise<NamedItem[]> =>
  asList<NamedItem>(await client.get(orgId, `/${list}`));

export const createName = (orgId: string, list: NameList, name: string) =>
  required(client.post<NamedItem>(orgId, `/${list}`, { name }));

export const renameName = (orgId: string, list: NameList, id: string, name: string) =>
  required(client.put<NamedItem>(orgId, `/${list}${pathOf`/${id}`}`, { name }));

export async function deleteName(orgId: string, list: NameList, id: string): Promise<void> {
  await client.delete(orgId, `/${list}${pathOf`/${id}`}`);
}
