import { describe, expect, it } from 'vitest';
import { appPayload, type AppFormFields } from './appForm';

const fields: AppFormFields = {
  name: ' Notes ',
  slug: 'notes',
  category: 'custom',
  description: 'Shared notes',
  long_description: '',
  icon_url: 'https://cdn.example/icon.png',
  homepage_url: ' ',
  support_url: '',
  permissions: ['user.read'],
  manifestText: '{ "ui": { "tab_key": "notes" } }',
};

describe('developer app form', () => {
  it('leaves blank optional fields out of a new app and clears them on an edit', () => {
    expect(appPayload(fields, false)).toEqual({
      name: 'Notes',
      slug: 'notes',
      category: 'custom',
      description: 'Shared notes',
      permissions: ['user.read'],
      manifest: { ui: { tab_key: 'notes' } },
      icon_url: 'https://cdn.example/icon.png',
    });
    expect(appPayload(fields, true)).toEqual({
      name: 'Notes',
      description: 'Shared notes',
      permissions: ['user.read'],
      manifest: { ui: { tab_key: 'notes' } },
      icon_url: 'https://cdn.example/icon.png',
      long_description: null,
      homepage_url: null,
      support_url: null,
    });
  });

  it.each(['{', '[]', '"text"', 'null'])('refuses manifest text %j', (manifestText) => {
    expect(appPayload({ ...fields, manifestText }, false)).toBeNull();
  });
});
