import { describe, expect, it } from 'vitest';
import type { PermissionGroup } from '../api/types';
import { buildInviteRegistration, generateInvitePassword, namesFromSearch } from './memberInvite';
import { filterCatalogue, permissionIds, toggleGroup } from './permissionCatalogue';
import { slugFromName, submittedSlug, typedSlug } from './slug';

describe('organisation slugs', () => {
  it.each([
    ['Acme  Logistics -- Ltd!', 'acme-logistics-ltd'],
    ['  Dar es Salaam ', '-dar-es-salaam-'],
    ['Ünïcode Café', 'ncode-caf'],
    ['x'.repeat(60), 'x'.repeat(50)],
  ])('suggests a slug from the name %j', (name, slug) => {
    expect(slugFromName(name)).toBe(slug);
  });

  it('keeps only a-z, 0-9 and "-" while typing, and hyphenates the rest on submit', () => {
    expect(typedSlug('My Org_2!')).toBe('myorg2');
    expect(submittedSlug('  My Org_2! ')).toBe('my-org-2-');
  });
});

describe('inviting a new member', () => {
  it.each([
    ['Juma', { firstName: 'Juma', middleName: '', lastName: '' }],
    ['Juma Ali', { firstName: 'Juma', middleName: '', lastName: 'Ali' }],
    ['Juma  Ali Hassan Musa', { firstName: 'Juma', middleName: 'Ali', lastName: 'Hassan' }],
  ])('prefills names from the search %j', (search, names) => {
    expect(namesFromSearch(search)).toEqual(names);
  });

  const form = {
    firstName: 'Juma',
    middleName: '',
    lastName: 'Ali',
    email: ' Juma.Ali+x@Acme.co ',
  };

  it('builds the registration from the form', () => {
    expect(buildInviteRegistration(form, 1700, 'secret')).toEqual({
      username: 'juma.alix',
      display_name: 'Juma Ali',
      email: 'juma.ali+x@acme.co',
      password: 'secret',
      device_id: 'org-invite-1700',
    });
  });

  it.each([
    [{ ...form, firstName: 'Juma Ali', middleName: 'Hassan', lastName: 'Musa' }, 'Display name'],
    [{ ...form, lastName: ' ' }, 'Display name'],
    [{ ...form, email: '+++@acme.co' }, 'Invalid email address'],
  ])('refuses a bad form before any request', (bad, message) => {
    const answer = buildInviteRegistration(bad);
    expect('error' in answer && answer.error).toContain(message);
  });

  it('generates a password of 128 random bits after the prefix, different every time', () => {
    const first = generateInvitePassword();
    expect(first).toMatch(/^.{4}[0-9a-f]{32}$/);
    expect(generateInvitePassword()).not.toBe(first);
  });
});

describe('permission catalogue', () => {
  const perm = (module: string, permission: string, label: string) => ({
    id: `${module}.${permission}`,
    module,
    permission,
    label,
  });
  const catalogue: PermissionGroup[] = [
    {
      module: 'helpdesk',
      source_type: 'core',
      permissions: [
        perm('helpdesk', 'tickets.read', 'View tickets'),
        perm('helpdesk', 'tickets.write', 'Edit tickets'),
      ],
    },
    { module: 'pos', source_type: 'core', permissions: [perm('pos', 'sales.write', 'Sell')] },
  ];

  it('keeps groups whose module, label or key matches, listing only matching permissions', () => {
    expect(filterCatalogue(catalogue, '')).toHaveLength(2);
    const byLabel = filterCatalogue(catalogue, 'EDIT');
    expect(byLabel.map((g) => [g.group.module, g.shown.map((p) => p.id)])).toEqual([
      ['helpdesk', ['helpdesk.tickets.write']],
    ]);
    expect(filterCatalogue(catalogue, 'pos.sales')[0]?.shown).toHaveLength(1);
    expect(filterCatalogue(catalogue, 'helpdesk')[0]?.shown).toHaveLength(2);
    expect(filterCatalogue(catalogue, 'nothing')).toEqual([]);
  });

  it('"Select all" ticks every permission of the module, also those filtered out', () => {
    const [helpdesk] = catalogue;
    if (helpdesk === undefined) throw new Error('fixture');
    const ticked = toggleGroup(helpdesk, new Set(['pos.sales.write']));
    expect([...ticked].sort()).toEqual([
      'helpdesk.tickets.read',
      'helpdesk.tickets.write',
      'pos.sales.write',
    ]);
    expect([...toggleGroup(helpdesk, ticked)]).toEqual(['pos.sales.write']);
  });

  it('reads role permissions given as entries or bare ids', () => {
    expect(permissionIds([{ id: 'a' }, 'b', 3, null])).toEqual(['a', 'b']);
  });
});
