// Stand-ins for Google's token and user-information endpoints, the two IP location services and
// the map service's page, on a loopback port, with the host settings that point the host at them.
import { existsSync, readFileSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { waitFor } from './support.ts';

export interface FakeServices {
  server: Server;
  base: string;
  /** The bodies of the token requests, in order. */
  tokenForms: string[];
}

export function startFakeServices(): Promise<FakeServices> {
  const tokenForms: string[] = [];
  const server = createServer((request, response) => {
    let body = '';
    request.on('data', (chunk: Buffer) => (body += chunk.toString()));
    request.on('end', () => {
      response.setHeader('Content-Type', 'application/json');
      if (request.url === '/token') {
        tokenForms.push(body);
        response.end(
          JSON.stringify({ access_token: 'at-9', refresh_token: 'rt-9', expires_in: 3599 }),
        );
      } else if (request.url === '/userinfo') {
        const bearer = request.headers.authorization === 'Bearer at-9';
        response.end(JSON.stringify(bearer ? { email: 'ana@example.com', name: 'Ana' } : {}));
      } else if (request.url === '/json/?fields=lat,lon,status') {
        response.end(JSON.stringify({ status: 'fail' }));
      } else if (request.url === '/json') {
        response.end(JSON.stringify({ loc: '-6.8161,39.2804' }));
      } else if (request.url?.startsWith('/maps')) {
        // The map service's embeddable page, so that maps never leave the machine.
        response.setHeader('Content-Type', 'text/html');
        response.end('<!doctype html><title>Map</title><p>Map</p>');
      } else {
        response.statusCode = 404;
        response.end('{}');
      }
    });
  });
  return new Promise((resolve) =>
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = address && typeof address === 'object' ? address.port : 0;
      resolve({ server, base: `http://127.0.0.1:${port}`, tokenForms });
    }),
  );
}

/** The host's settings (as environment variables) for a consent page that is never loaded. */
export function fakeServiceSettings(base: string): Record<string, string> {
  return {
    VELMORA_GOOGLE_CLIENT_ID: 'client-1.apps.example',
    VELMORA_GOOGLE_CLIENT_SECRET: 'secret-1',
    VELMORA_GOOGLE_AUTH_URL: 'https://accounts.example/o/oauth2/auth',
    VELMORA_GOOGLE_TOKEN_URL: `${base}/token`,
    VELMORA_GOOGLE_USERINFO_URL: `${base}/userinfo`,
    VELMORA_LOCATION_PRIMARY_URL: `${base}/json/?fields=lat,lon,status`,
    VELMORA_LOCATION_SECONDARY_URL: `${base}/json`,
    VELMORA_MAP_HOST: base,
  };
}

/**
 * Plays the user's browser for a Google sign-in the host started: reads the consent address the
 * system opener got and follows its redirect back to the host with a code. Answers the consent
 * address's query and the page the host showed.
 */
export async function completeGoogleConsent(
  openerLog: string,
): Promise<{ query: URLSearchParams; page: string }> {
  const consent = await waitFor(() => {
    const lines = existsSync(openerLog) ? readFileSync(openerLog, 'utf8').split('\n') : [];
    return lines.find((line) => line.startsWith('https://accounts.example/'));
  }, 'the consent address');
  const query = new URL(consent).searchParams;
  const answer = await fetch(
    `${query.get('redirect_uri') ?? ''}/?state=${query.get('state') ?? ''}&code=4%2F0Ab`,
  );
  return { query, page: await answer.text() };
}
