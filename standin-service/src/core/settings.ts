export const SERVICE_NAMES = ['api', 'ws', 'media', 'presence', 'remote', 'pos', 'vfd'] as const;
export type ServiceName = (typeof SERVICE_NAMES)[number];

/** Path under which each service answers, as the client's environment table expects. */
export const SERVICE_PREFIXES: Record<ServiceName, string> = {
  api: '/api/v1',
  ws: '/ws',
  media: '/api/v1/media',
  presence: '/api/v1/presence',
  remote: '/api/v1/remote',
  pos: '',
  vfd: '/api/v1/vfd',
};

export const DEFAULT_PORTS: Record<ServiceName | 'control', number> = {
  api: 8080,
  ws: 18081,
  media: 8084,
  presence: 8086,
  remote: 8088,
  pos: 8089,
  vfd: 8105,
  control: 18099,
};

export const DEFAULT_ALLOWED_ORIGINS = [
  'velmora://localhost',
  'http://localhost:4173',
  'http://127.0.0.1:4173',
  'http://localhost:1420',
];

export interface PaymentSettings {
  /** Milliseconds after creation at which a pending payment settles by itself; null waits for the control interface. */
  settleAfterMs: number | null;
  /** Status a payment settles to by itself. */
  outcome: 'completed' | 'failed' | 'expired';
  failureReason: string | null;
}

export interface Settings {
  /** Loopback address to listen on: "localhost" (IPv4 and IPv6 loopback) or "127.0.0.1". */
  host: 'localhost' | '127.0.0.1' | '::1';
  ports: Record<ServiceName | 'control', number>;
  allowedOrigins: string[];
  tokenTtlSeconds: number;
  codeTtlSeconds: number;
  /** Wrong guesses allowed for one e-mailed code before it is void. */
  codeMaxAttempts: number;
  maxUploadBytes: number;
  /** Public address of the api service, used in links the service hands out (plugin bundles). */
  publicApiBase: string;
  payments: PaymentSettings;
}

export type SettingsOverrides = Partial<Omit<Settings, 'ports' | 'payments'>> & {
  ports?: Partial<Settings['ports']>;
  payments?: Partial<PaymentSettings>;
};

export function defaultSettings(overrides: SettingsOverrides = {}): Settings {
  const ports = { ...DEFAULT_PORTS, ...overrides.ports };
  return {
    host: 'localhost',
    allowedOrigins: [...DEFAULT_ALLOWED_ORIGINS],
    tokenTtlSeconds: 12 * 60 * 60,
    codeTtlSeconds: 15 * 60,
    codeMaxAttempts: 5,
    maxUploadBytes: 25 * 1024 * 1024,
    publicApiBase: `http://localhost:${ports.api}${SERVICE_PREFIXES.api}`,
    ...overrides,
    ports,
    payments: {
      settleAfterMs: 6000,
      outcome: 'completed',
      failureReason: null,
      ...overrides.payments,
    },
  };
}
