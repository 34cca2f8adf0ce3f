import { useStore } from 'zustand';
import { createStore as createVanillaStore, type StoreApi } from 'zustand/vanilla';

/**
 * The observable store every shared client state lives in. `setState` merges an object (or the
 * object a function of the current state returns) shallowly into the state; listeners hear of it,
 * with the new and the previous state, only when the result is a different object.
 */
export type Store<T> = StoreApi<T>;

export type StoreInitializer<T> = (
  set: Store<T>['setState'],
  get: Store<T>['getState'],
  store: Store<T>,
) => T;

export function createStore<T>(initializer: StoreInitializer<T>): Store<T> {
  return createVanillaStore<T>()((set, get, store) => initializer(set, get, store));
}

/** Selects one value of a store for a screen; the screen renders again when it changes by identity. */
export function useStoreValue<T, U>(store: Store<T>, selector: (state: T) => U): U {
  return useStore(store, selector);
}
