import { describe, expect, it } from 'vitest';
import { BUILT_IN_MODULES } from './builtInModules';
import {
  categoryText,
  isWebAddress,
  readSearchAnswer,
  readReview,
  reviewSummary,
  type Review,
} from './catalogue';
import { parseManifestText, readManifest } from './manifest';

describe('catalogue records', () => {
  it('reads search answers defensively', () => {
    const [app] = readSearchAnswer({
      apps: [{ id: 'a', slug: 's', avg_rating: 9, permissions: [1, 'user.read'] }],
    });
    expect(app).toMatchObject({
      id: 'a',
      avg_rating: 5,
      permissions: ['user.read'],
      requires_org: false,
    });
    expect(readSearchAnswer('nonsense')).toEqual([]);
  });

  it('shows categories with the first "_" as a space and capitals', () => {
    expect(categoryText('human_resources')).toBe('Human Resources');
    expect(categoryText('a_b_c')).toBe('A B_c');
  });

  it('summarises reviews, falling back to the catalogue average when there are none', () => {
    const reviews = [5, 4, 4].map((rating) =>
      readReview({ user_id: `u${rating}`, rating }),
    ) as Review[];
    const summary = reviewSummary(reviews, 1);
    expect(summary.average).toBeCloseTo(13 / 3);
    expect(summary.counts).toEqual([
      [5, 1],
      [4, 2],
      [3, 0],
      [2, 0],
      [1, 0],
    ]);
    expect(reviewSummary([], 3.5).average).toBe(3.5);
    expect(readReview({ user_id: 'x', rating: 7 })).toBeNull();
  });

  it.each([
    ['https://example.com', true],
    ['http://example.com/x', true],
    ['file:///etc/passwd', false],
    ['javascript:alert(1)', false],
    ['not a url', false],
  ])('opens only web addresses: %s', (address, allowed) => {
    expect(isWebAddress(address)).toBe(allowed);
  });
});

describe('manifests', () => {
  it('reads a missing or malformed manifest or ui as empty', () => {
    expect(readManifest({ manifest: null })).toEqual({ ui: {} });
    expect(readManifest({ manifest: { ui: [1], bundle_url: 5 } })).toEqual({ ui: {} });
    expect(readManifest({ manifest: { ui: { tab_key: 'notes' }, module_slug: 'x' } })).toEqual({
      module_slug: 'x',
      ui: { tab_key: 'notes' },
    });
  });

  it('accepts only a JSON object as manifest text', () => {
    expect(parseManifestText('{"a":1}')).toEqual({ a: 1 });
    expect(parseManifestText('[1]')).toBeNull();
    expect(parseManifestText('null')).toBeNull();
    expect(parseManifestText('{')).toBeNull();
  });

  it('has nine built-in modules, each with an SVG logo', () => {
    expect(BUILT_IN_MODULES.map((m) => m.tabKey)).toEqual([
      'helpdesk',
      'pos',
      'sms',
      'fleet',
      'hr',
      'payroll',
      'sanarel',
      'contracts',
      'vfd-scanner',
    ]);
    for (const module of BUILT_IN_MODULES) {
      const svg = decodeURIComponent(module.logo.split(',')[1] ?? '');
      expect(svg).toContain('rx="82"');
      expect(svg).toContain('flood-opacity="0.45"');
    }
  });
});
