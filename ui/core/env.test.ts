import { afterEach, describe, expect, it } from 'vitest';
import { developerDocsUrl } from './env';

const DOCS_DEFAULT = 'http://localhost:3001';

afterEach(() => {
  delete window.__VELMORA_CONFIG__;
});

describe('developerDocsUrl', () => {
  it.each([
    ['no configuration object', undefined, DOCS_DEFAULT],
    ['no key', {}, DOCS_DEFAULT],
    ['a non-text value', { developerDocsUrl: 42 }, DOCS_DEFAULT],
    ['a configured address', { developerDocsUrl: 'https://docs.example' }, 'https://docs.example'],
  ])('with %s', (_, config, expected) => {
    if (config) window.__VELMORA_CONFIG__ = config;
    expect(developerDocsUrl()).toBe(expected);
  });
});
