import { describe, expect, it } from 'vitest';
import {
  productionEnvironment,
  resolveEnvironmentName,
  selectEnvironment,
  validateProductionHost,
} from './environments';

const LOCAL = {
  apiBase: 'http://localhost:8080/api/v1',
  wsBase: 'ws://localhost:18081/ws',
  mediaBase: 'http://localhost:8084/api/v1/media',
  presenceBase: 'http://localhost:8086/api/v1/presence',
  remoteBase: 'http://localhost:8088/api/v1/remote',
  posBase: 'http://localhost:8089',
  vfdBase: 'http://localhost:8105/api/v1/vfd',
};

describe('environment selection', () => {
  it.each([
    [undefined, 'production'],
    ['', 'production'],
    ['production', 'production'],
    ['local', 'local'],
    ['staging', 'local'],
    ['Production', 'local'],
  ])('build setting %j selects %s', (setting, expected) => {
    expect(resolveEnvironmentName(setting)).toBe(expected);
  });

  it('gives each local service its own port', () => {
    expect(selectEnvironment('local', 'api.velmora.example')).toEqual(LOCAL);
    expect(selectEnvironment('qa', 'api.velmora.example')).toEqual(LOCAL);
  });

  it('puts every production service on the one configured host', () => {
    expect(selectEnvironment('production', 'Svc.Example.com:8443')).toEqual({
      apiBase: 'https://svc.example.com:8443/api/v1',
      wsBase: 'wss://svc.example.com:8443/ws',
      mediaBase: 'https://svc.example.com:8443/api/v1/media',
      presenceBase: 'https://svc.example.com:8443/api/v1/presence',
      remoteBase: 'https://svc.example.com:8443/api/v1/remote',
      posBase: 'https://svc.example.com:8443/api/v1/pos',
      vfdBase: 'https://svc.example.com:8443/api/v1/vfd',
    });
  });

  it('never ends a base address with a slash', () => {
    for (const environment of [LOCAL, productionEnvironment('api.velmora.example')]) {
      for (const base of Object.values(environment)) expect(base).not.toMatch(/\/$/);
    }
  });
});

describe('production host setting', () => {
  it.each(['api.velmora.example', 'localhost', '10.0.0.7:8443', ' api.example.org '])(
    'accepts %j',
    (host) => {
      expect(() => validateProductionHost(host)).not.toThrow();
    },
  );

  it.each([
    '',
    'https://api.example.org',
    'api.example.org/path',
    'user@api.example.org',
    'api.example.org?x=1',
    'api.example.org:0',
    'api.example.org:70000',
    'bad_host.example',
    '-api.example.org',
  ])('refuses %j', (host) => {
    expect(() => validateProductionHost(host)).toThrow(/Invalid production service host/);
  });
});
