// The search query other areas and modules use, and the Search tab's installer.
export { installSearchArea } from './area';
export {
  searchQuery,
  type CollectionResult,
  type SearchAnswer,
  type SearchHighlight,
  type SearchHit,
  type SearchRequest,
  type SearchRewrite,
} from './searchApi';
