import { describe, expect, it } from 'vitest';
import { countSegments } from './segments';

describe('SMS parts', () => {
  it.each([
    ['empty', '', 'GSM-7', 0, 0],
    ['plain, one part full', 'a'.repeat(160), 'GSM-7', 160, 1],
    ['plain, one over', 'a'.repeat(161), 'GSM-7', 161, 2],
    ['plain, two parts full', 'a'.repeat(306), 'GSM-7', 306, 2],
    ['plain, two parts and one', 'a'.repeat(307), 'GSM-7', 307, 3],
    ['accented letters of the alphabet', 'é'.repeat(160), 'GSM-7', 160, 1],
    ['extension characters count two', '€'.repeat(80), 'GSM-7', 160, 1],
    ['one extension character too many', '€'.repeat(81), 'GSM-7', 162, 2],
    // 152 plain, a pair, 152 plain: 306 places would fill two parts, but the pair cannot take
    // the first part's last place, so a third part is needed.
    ['a pair is not split between parts', `${'a'.repeat(152)}[${'a'.repeat(152)}`, 'GSM-7', 306, 3],
    ['Unicode, one part full', 'ś'.repeat(70), 'UCS-2', 70, 1],
    ['Unicode, one over', 'ś'.repeat(71), 'UCS-2', 71, 2],
    ['one Unicode letter turns all of it', `${'a'.repeat(69)}ś`, 'UCS-2', 70, 1],
    ['emoji take two places', '🙂'.repeat(35), 'UCS-2', 70, 1],
    ['one emoji too many', '🙂'.repeat(36), 'UCS-2', 72, 2],
  ] as const)('%s', (_name, text, encoding, units, segments) => {
    expect(countSegments(text)).toEqual({ encoding, units, segments });
  });
});
