import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { BuiltInModule } from './builtInModules';

type ChunkLoader = () => Promise<unknown>;

/**
 * The module chunks this build carries, by file. Each is a separate script fetched the first
 * time its tab is shown; the bundler requests shared chunks and style sheets once and waits for a
 * chunk's style sheets before its code runs.
 */
const CHUNK_FILES: Readonly<Record<string, ChunkLoader>> = import.meta.glob(
  '../../modules/*/{HelpdeskPanel,POSModule,SMSModule,FleetModule,HRModule,PayrollModule,SanarelModule,ContractsModule,VFDScannerModule}.tsx',
);

function chunkName(file: string): string {
  return file.slice(file.lastIndexOf('/') + 1).replace(/\.tsx$/, '');
}

function componentOf(exports: unknown, chunk: string): ComponentType {
  const record = (typeof exports === 'object' && exports !== null ? exports : {}) as Record<
    string,
    unknown
  >;
  const component = record.default ?? record[chunk];
  if (typeof component !== 'function') {
    throw new Error(`The module chunk ${chunk} exports no component`);
  }
  return component as ComponentType;
}

/** Lazily loaded components of the built-in modules whose chunks are present, by tab key. */
export function moduleComponents(
  modules: readonly BuiltInModule[],
  files: Readonly<Record<string, ChunkLoader>> = CHUNK_FILES,
): Map<string, LazyExoticComponent<ComponentType>> {
  const loaders = new Map(Object.entries(files).map(([file, load]) => [chunkName(file), load]));
  const components = new Map<string, LazyExoticComponent<ComponentType>>();
  for (const module of modules) {
    const load = loaders.get(module.chunk);
    if (load === undefined) continue;
    components.set(
      module.tabKey,
      lazy(async () => ({ default: componentOf(await load(), module.chunk) })),
    );
  }
  return components;
}
