import { describe, expect, it } from 'vitest';
import { hasChanges, profileSaveBody } from './profileValues';

describe('profile values', () => {
  it('compares absent stored fields as empty', () => {
    const stored = { display_name: 'Amina', status_text: null };
    expect(hasChanges(stored, { displayName: 'Amina', statusText: '', avatarValue: '' })).toBe(
      false,
    );
    expect(
      hasChanges(stored, { displayName: 'Amina', statusText: '', avatarValue: 'emoji:🐼' }),
    ).toBe(true);
  });

  it.each([
    [
      'a blank name and picture are left out, a blank status clears it',
      { displayName: '   ', statusText: '  ', avatarValue: '' },
      { status_text: '' },
    ],
    [
      'every value trimmed',
      { displayName: ' Amina Said ', statusText: ' Busy ', avatarValue: ' emoji:🐼 ' },
      { display_name: 'Amina Said', avatar_url: 'emoji:🐼', status_text: 'Busy' },
    ],
  ])('save body: %s', (_case, values, body) => {
    expect(profileSaveBody(values)).toEqual(body);
  });
});
