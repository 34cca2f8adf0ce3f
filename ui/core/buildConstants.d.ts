// Values fixed by the build configuration (vite.config.ts `define`).
declare const __VELMORA_ENV__: string;
declare const __VELMORA_PRODUCTION_HOST__: string;
/** True only in `local` builds: lets browser tests install the stand-in host bridge. */
declare const __VELMORA_TEST_BRIDGE__: boolean;
