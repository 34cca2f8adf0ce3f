import type { CollectionResult } from './searchApi';

export interface ResultSummary {
  /** Sum of `found` over every collection, those without hits included. */
  total: number;
  /** The collections with hits, for the chips and the list. */
  withHits: CollectionResult[];
}

export function summarise(results: CollectionResult[]): ResultSummary {
  return {
    total: results.reduce((sum, result) => sum + result.found, 0),
    withHits: results.filter((result) => result.hits.length > 0),
  };
}
