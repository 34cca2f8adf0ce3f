import react from '@vitejs/plugin-react';
import { defineConfig } from 'vitest/config';
import {
  DEFAULT_PRODUCTION_HOST,
  isEnvironmentName,
  resolveEnvironmentName,
  validateProductionHost,
} from './core/environments.ts';

// Build settings: VELMORA_ENV picks the environment table ("production" unless set; a name that
// is not in the table selects "local"); VELMORA_PRODUCTION_HOST is the production service host.
const requestedEnvironment = process.env.VELMORA_ENV;
const environmentName = resolveEnvironmentName(requestedEnvironment);
const productionHost = validateProductionHost(
  process.env.VELMORA_PRODUCTION_HOST ?? DEFAULT_PRODUCTION_HOST,
);

if (requestedEnvironment && !isEnvironmentName(requestedEnvironment)) {
  console.warn(`[Build] unknown environment "${requestedEnvironment}"; building for "local"`);
}

export default defineConfig({
  base: '/',
  plugins: [react()],
  define: {
    __VELMORA_ENV__: JSON.stringify(environmentName),
    __VELMORA_PRODUCTION_HOST__: JSON.stringify(productionHost),
    __VELMORA_TEST_BRIDGE__: JSON.stringify(environmentName === 'local'),
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'chrome102',
    cssTarget: 'chrome102',
    // The logo stays a file of its own rather than an inlined data address.
    assetsInlineLimit: (file) => (file.endsWith('.svg') ? false : undefined),
  },
  server: {
    port: 1420,
    strictPort: true,
  },
  test: {
    environment: 'jsdom',
    include: ['{core,communication,modules}/**/*.test.{ts,tsx}'],
    setupFiles: ['./core/testing/setup.ts'],
    restoreMocks: true,
  },
});
