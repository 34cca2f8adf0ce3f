import { describe, expect, it } from 'vitest';
import {
  byScore,
  combinedValues,
  matchLevel,
  matchPercent,
  matchTone,
  sharedValues,
  signalChips,
} from './matching';

describe('duplicate matching figures', () => {
  it.each([
    [0.95, 95, 'Very High', 'strong'],
    [0.9, 90, 'Very High', 'strong'],
    [0.895, 90, 'High', 'strong'],
    [0.7, 70, 'High', 'good'],
    [0.695, 70, 'Medium', 'good'],
    [0.5, 50, 'Medium', 'neutral'],
    [0.499, 50, 'Low', 'neutral'],
    [0.1, 10, 'Low', 'neutral'],
  ])('score %f reads %i%% and "%s"', (score, percent, level, tone) => {
    expect(matchPercent(score)).toBe(percent);
    expect(matchLevel(score)).toBe(level);
    expect(matchTone(score)).toBe(tone);
  });

  it('shows a chip for true or positive signals only, and sorts pairs by score', () => {
    expect(signalChips({ phone: 2, email: false, name: true, organization: 0 })).toEqual([
      'Phone',
      'Name',
    ]);
    const pairs = [0.5, 0.9, 0.7].map((score, index) => ({
      id: String(index),
      score,
      contact_a: { id: 'a' },
      contact_b: { id: 'b' },
    }));
    expect(byScore(pairs).map((pair) => pair.score)).toEqual([0.9, 0.7, 0.5]);
  });

  it('finds shared values and combines both contacts, first contact first, each value once', () => {
    const a = { id: 'a', phones: ['+1', '+2'], emails: ['x@y'], organizations: [] };
    const b = { id: 'b', phones: ['+2', '+3'], emails: [], organizations: ['Acme'] };
    expect([...sharedValues(a, b).phones]).toEqual(['+2']);
    expect(sharedValues(a, b).emails.size).toBe(0);
    expect(combinedValues(a, b)).toEqual({
      phones: ['+1', '+2', '+3'],
      emails: ['x@y'],
      organizations: ['Acme'],
    });
  });
});
