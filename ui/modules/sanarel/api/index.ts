export * from './catalogue';
export * from './customers';
export * from './dashboard';
export * from './facilities';
export * from './faults';
export * from './geography';
export * from './installations';
export * from './machines';
export { loadAllPages } from './common';
