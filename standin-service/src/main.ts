import { parseArgs } from 'node:util';
import { startService } from './app.ts';
import { SERVICE_NAMES, type ServiceName, type SettingsOverrides } from './core/settings.ts';
import { seedDemo } from './seed.ts';

const USAGE = `Usage: npm start -- [options]

  --demo                   seed the demo accounts, organisation and apps (once per database)
  --db <file>              keep data in this SQLite file (default: in memory, lost on exit)
  --host <address>         loopback address to listen on: localhost (default), 127.0.0.1 or ::1
  --port <name>=<number>   change one port; names: ${[...SERVICE_NAMES, 'control'].join(', ')}
  --token-ttl <seconds>    lifetime of bearer tokens (default 43200)
  --demo-password <text>   password of every demo account (default: $VELMORA_DEMO_PASSWORD or velmora-demo)
  --help                   show this text
`;

function fail(message: string): never {
  console.error(`${message}\n\n${USAGE}`);
  process.exit(2);
}

function parsePorts(entries: string[]): Partial<Record<ServiceName | 'control', number>> {
  const ports: Partial<Record<ServiceName | 'control', number>> = {};
  for (const entry of entries) {
    const [name, value] = entry.split('=');
    const port = Number(value);
    if (!name || ![...SERVICE_NAMES, 'control'].includes(name))
      fail(`Unknown service in --port ${entry}.`);
    if (!Number.isInteger(port) || port < 0 || port > 65535)
      fail(`Not a port number in --port ${entry}.`);
    ports[name as ServiceName | 'control'] = port;
  }
  return ports;
}

async function main(): Promise<void> {
  const { values } = parseArgs({
    options: {
      demo: { type: 'boolean', default: false },
      db: { type: 'string' },
      host: { type: 'string', default: 'localhost' },
      port: { type: 'string', multiple: true, default: [] },
      'token-ttl': { type: 'string' },
      'demo-password': { type: 'string' },
      help: { type: 'boolean', default: false },
    },
  });
  if (values.help) {
    console.log(USAGE);
    return;
  }
  const host = values.host;
  if (host !== 'localhost' && host !== '127.0.0.1' && host !== '::1') {
    fail('--host must be a loopback address: localhost, 127.0.0.1 or ::1.');
  }
  const settings: SettingsOverrides = { host, ports: parsePorts(values.port) };
  if (values['token-ttl'] !== undefined) {
    const ttl = Number(values['token-ttl']);
    if (!Number.isInteger(ttl) || ttl < 1) fail('--token-ttl must be a whole number of seconds.');
    settings.tokenTtlSeconds = ttl;
  }
  const demoPassword =
    values['demo-password'] ?? process.env.VELMORA_DEMO_PASSWORD ?? 'velmora-demo';
  if (demoPassword.length < 8) fail('The demo password must be at least 8 characters long.');

  const service = await startService({
    settings,
    ...(values.db ? { databaseFile: values.db } : {}),
  });
  const { ctx, urls } = service;
  ctx.outbox.onMessage((message) => {
    console.log(`[outbox] ${message.subject} -> ${message.to}: code ${message.code ?? '(none)'}`);
  });

  console.log('Velmora stand-in service is running:');
  for (const name of SERVICE_NAMES) console.log(`  ${name.padEnd(9)} ${urls[name]}`);
  console.log(`  control   ${urls.control}/control  (port ${service.ports.control})`);
  console.log(
    values.db ? `  data      ${values.db}` : '  data      in memory (use --db <file> to keep it)',
  );

  if (values.demo) {
    const result = await seedDemo(ctx, demoPassword);
    console.log(
      result.seeded
        ? '\nDemo data seeded. Sign in with:'
        : '\nDemo data already present. Sign in with:',
    );
    for (const account of result.accounts) {
      console.log(
        `  ${account.username.padEnd(8)} / ${demoPassword}   ${account.display_name}, ${account.role}`,
      );
    }
  }
  console.log(
    '\nCodes that would be e-mailed (verification, recovery, e-mail change) are printed here as [outbox].',
  );

  let stopping = false;
  const stop = (): void => {
    if (stopping) return;
    stopping = true;
    void service.close().then(() => process.exit(0));
  };
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}

main().catch((error: unknown) => {
  console.error(
    'The stand-in service could not start:',
    error instanceof Error ? error.message : error,
  );
  process.exit(1);
});
