import { isBlankHtml } from '../../../core/components/richText';

/**
 * An installation's report with a repair report added below it under a dated heading (the local
 * date); the earlier text is kept as it was. The heading is a bold line, which the report editor
 * and the report view both keep.
 */
export function appendRepairReport(
  existing: string | null | undefined,
  addition: string,
  when: Date,
): string {
  const section = `<p><strong>Repair report — ${when.toLocaleDateString()}</strong></p>${addition}`;
  const before = existing ?? '';
  return isBlankHtml(before) ? section : `${before}${section}`;
}
