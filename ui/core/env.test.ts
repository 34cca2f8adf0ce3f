import { afterEach, describe, expect, it } from 'vitest';
import {
  DEFAULT_STUN_SERVERS,
  developerDocsUrl,
  iceServers,
  mapHost,
  mapTileUrl,
  receiptVerificationBase,
  remoteFrameIntervalMs,
} from './env';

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

describe('mapHost', () => {
  it.each([
    ['no configuration', undefined, 'https://maps.google.com'],
    ['an empty text', { mapHost: '' }, 'https://maps.google.com'],
    ['a configured host', { mapHost: 'http://localhost:9000' }, 'http://localhost:9000'],
  ])('with %s', (_, config, expected) => {
    if (config) window.__VELMORA_CONFIG__ = config;
    expect(mapHost()).toBe(expected);
  });
});

describe('mapTileUrl', () => {
  const fallback = 'https://tile.openstreetmap.org/{z}/{x}/{y}.png';
  const local = 'http://127.0.0.1:18099/api/v1/tiles/{z}/{x}/{y}.png';
  it.each([
    ['no configuration', undefined, fallback],
    ['a local template', { mapTileUrl: local }, local],
    [
      'an https template with a query',
      { mapTileUrl: 'https://t.example/{z}/{x}/{y}?k=1' },
      'https://t.example/{z}/{x}/{y}?k=1',
    ],
    ['a template without {y}', { mapTileUrl: 'https://t.example/{z}/{x}.png' }, fallback],
    ['a script address', { mapTileUrl: 'javascript:alert(1)//{z}{x}{y}' }, fallback],
    ['a file address', { mapTileUrl: 'file:///tiles/{z}/{x}/{y}.png' }, fallback],
    ['a template with a space', { mapTileUrl: 'https://t.example/{z}/{x}/{y} .png' }, fallback],
    ['a non-text value', { mapTileUrl: 7 }, fallback],
  ])('with %s', (_, config, expected) => {
    if (config) window.__VELMORA_CONFIG__ = config;
    expect(mapTileUrl()).toBe(expected);
  });
});

describe('receiptVerificationBase', () => {
  it.each([
    ['no configuration', undefined, 'https://verify.tra.go.tz'],
    [
      'a configured origin',
      { receiptVerificationBase: 'https://verify.example' },
      'https://verify.example',
    ],
    [
      'an address with a path',
      { receiptVerificationBase: 'https://verify.example/x' },
      'https://verify.tra.go.tz',
    ],
    [
      'a script address',
      { receiptVerificationBase: 'javascript:alert(1)' },
      'https://verify.tra.go.tz',
    ],
  ])('with %s', (_, config, expected) => {
    if (config) window.__VELMORA_CONFIG__ = config;
    expect(receiptVerificationBase()).toBe(expected);
  });
});

describe('iceServers', () => {
  const defaults = DEFAULT_STUN_SERVERS.map((urls) => ({ urls }));
  it.each([
    ['no configuration', undefined, defaults],
    ['an empty list (host candidates only)', { stunServers: [] }, []],
    [
      'a configured list',
      { stunServers: ['stun:127.0.0.1:3478'] },
      [{ urls: 'stun:127.0.0.1:3478' }],
    ],
    ['a list with a TURN address', { stunServers: ['turn:relay.example:3478'] }, defaults],
    ['a list with a non-text entry', { stunServers: ['stun:a.example:1', 7] }, defaults],
    ['a text instead of a list', { stunServers: 'stun:a.example:1' }, defaults],
  ])('with %s', (_, config, expected) => {
    if (config) window.__VELMORA_CONFIG__ = config;
    expect(iceServers()).toEqual(expected);
  });
});

describe('remoteFrameIntervalMs', () => {
  it.each([
    [undefined, undefined],
    [{ remoteFrameIntervalMs: 200 }, 200],
    [{ remoteFrameIntervalMs: 5 }, undefined],
    [{ remoteFrameIntervalMs: '200' }, undefined],
  ])('with %j', (config, expected) => {
    if (config) window.__VELMORA_CONFIG__ = config;
    expect(remoteFrameIntervalMs()).toBe(expected);
  });
});
