import { SEVERITIES, type NotificationAction, type Severity } from './types';

export const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** A non-empty text, else null. */
export const textOf = (value: unknown): string | null =>
  typeof value === 'string' && value !== '' ? value : null;

/** A number given as a number or numeric text, else null. */
export function numberOf(value: unknown): number | null {
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : null;
  }
  return null;
}

export const severityOf = (value: unknown): Severity =>
  SEVERITIES.includes(value as Severity) ? (value as Severity) : 'info';

/** A flat object of parameters, or undefined when there is none. */
export const paramsOf = (value: unknown): Record<string, unknown> | undefined =>
  isRecord(value) ? value : undefined;

/** An action, when it leads to a tab; `fallbackLabel` when the label is missing. */
export function actionOf(
  label: unknown,
  tab: unknown,
  params: unknown,
  fallbackLabel: string,
): NotificationAction | null {
  const target = textOf(tab);
  if (target === null) return null;
  const parameters = paramsOf(params);
  return {
    label: textOf(label) ?? fallbackLabel,
    tab: target,
    ...(parameters === undefined ? {} : { params: parameters }),
  };
}
