import { afterEach, describe, expect, it, vi } from 'vitest';
import { createModuleClient, errorRules } from '../shared/moduleClient';
import { createVfdApi, storableFields } from './api';

const token = () => 't';
const api = createVfdApi(
  createModuleClient({
    base: 'https://svc.test/vfd/orgs',
    errorMessage: errorRules.receiptScanner,
    token,
  }),
  token,
);

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('the receipt service calls', () => {
  it('stores only the filled fields of a preview', () => {
    expect(
      storableFields({
        supplier_name: 'Dar Fresh Grocers',
        address: '  ',
        vrn: '',
        total_tax: 0,
        total_incl_of_tax: 158100,
        tax_rate_a: 18,
        is_duplicate: false,
        items: [],
      }),
    ).toEqual({ supplier_name: 'Dar Fresh Grocers', total_incl_of_tax: 158100, tax_rate_a: 18 });
  });

  it.each([
    [{ detail: 'No QR code was found in the picture.' }, 'No QR code was found in the picture.'],
    [{ detail: { error: 'Image unreadable' } }, 'Image unreadable'],
    [{ error: 'Bad gateway' }, 'HTTP 502'],
  ])('reads a decoder failure %o', async (body, message) => {
    const fetch = vi.fn(() => Promise.resolve(new Response(JSON.stringify(body), { status: 502 })));
    vi.stubGlobal('fetch', fetch);
    await expect(api.decodeQr('o1', new Blob(['x'], { type: 'image/png' }))).rejects.toThrow(
      message,
    );
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toMatch(/\/receipts\/decode-qr$/);
    // The form sets its own content type; only the authorisation is added.
    expect(init.headers).toEqual({ Authorization: 'Bearer t' });
  });

  it('names an export failure by its status', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn(() => Promise.resolve(new Response('nope', { status: 500 }))),
    );
    await expect(api.exportReturnSession('o1', 'r1')).rejects.toThrow('Export failed: HTTP 500');
  });
});
