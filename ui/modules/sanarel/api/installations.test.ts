import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { authStore } from '../../../core/auth/authStore';
import {
  emptyInstallationValues,
  installationProblem,
  parseInstallationValues,
  uploadInstallationDocument,
} from './installations';

const fetchMock = vi.fn<(url: string, init: RequestInit) => Promise<Response>>();
const json = (body: unknown, status = 200) =>
  Promise.resolve(new Response(JSON.stringify(body), { status }));

beforeEach(() => {
  vi.stubGlobal('fetch', fetchMock);
  authStore.setState({ token: 'tok', userId: 'me', isAuthenticated: true });
});
afterEach(() => {
  vi.unstubAllGlobals();
  fetchMock.mockReset();
});

describe('installation values', () => {
  const base = {
    ...emptyInstallationValues('2026-03-01'),
    customer_id: 'c',
    machine_id: 'm',
    facility_id: 'f',
  };

  it('are sent with decimals, whole months, local dates and blanks as null', () => {
    expect(
      parseInstallationValues({
        ...base,
        latitude: ' -6.81 ',
        longitude: '39.28',
        warranty_period: '24',
        department: '  ',
      }),
    ).toMatchObject({
      latitude: -6.81,
      longitude: 39.28,
      warranty_period: 24,
      department: null,
      installation_date: '2026-03-01',
      report_text: null,
    });
  });

  it.each([
    [{ customer_id: '' }, /customer/],
    [{ latitude: '-91', longitude: '30' }, /Latitude/],
    [{ latitude: '-6', longitude: '' }, /both/],
    [{ warranty_period: '1.5' }, /whole number/],
    [{}, null],
  ])('%o is checked', (change, expected) => {
    const problem = installationProblem({ ...base, ...change });
    if (expected === null) expect(problem).toBeNull();
    else expect(problem).toMatch(expected);
  });
});

describe('uploadInstallationDocument', () => {
  const file = new File(['%PDF'], 'report.pdf', { type: 'application/pdf' });

  it('asks for an address, PUTs the bytes with only their type, then confirms', async () => {
    fetchMock
      .mockImplementationOnce(() => json({ upload_url: 'http://files.test/u/1', s3_key: 'k1' }))
      .mockImplementationOnce(() => Promise.resolve(new Response(null, { status: 200 })))
      .mockImplementationOnce(() => json({ id: 'i1' }));
    await uploadInstallationDocument('o1', 'i1', file);
    const [ask, put, confirm] = fetchMock.mock.calls;
    expect(ask?.[0]).toMatch(/\/sanarel\/orgs\/o1\/installations\/i1\/upload-url$/);
    expect(put?.[0]).toBe('http://files.test/u/1');
    expect(put?.[1].headers).toEqual({ 'Content-Type': 'application/pdf' });
    expect(confirm?.[1].body).toBe(JSON.stringify({ s3_key: 'k1' }));
  });

  it('fails without confirming when the bytes are refused', async () => {
    fetchMock
      .mockImplementationOnce(() => json({ upload_url: 'http://files.test/u/1', s3_key: 'k1' }))
      .mockImplementationOnce(() => Promise.resolve(new Response(null, { status: 413 })));
    await expect(uploadInstallationDocument('o1', 'i1', file)).rejects.toThrow(/413/);
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it('refuses a wrong type before asking the service', async () => {
    const script = new File(['x'], 'run.exe');
    await expect(uploadInstallationDocument('o1', 'i1', script)).rejects.toThrow(/\.pdf/);
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
