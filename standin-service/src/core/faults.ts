import type { ServiceName } from './settings.ts';

/** A failure or delay that tests place on a route to see how the client copes. */
export interface Fault {
  id: number;
  service: ServiceName | null;
  method: string | null;
  /** Either the concrete path ("/api/v1/users/me") or the route pattern ("/api/v1/users/:id"). */
  path: string;
  /** Answer with this status instead of running the route; null only delays. */
  status: number | null;
  error: string | null;
  delay_ms: number;
  /** How many more requests it applies to; null for every request until cleared. */
  remaining: number | null;
}

export class FaultInjector {
  private faults: Fault[] = [];
  private nextId = 1;

  add(fault: Omit<Fault, 'id'>): Fault {
    const stored = { ...fault, id: this.nextId++ };
    this.faults.push(stored);
    return stored;
  }

  list(): Fault[] {
    return this.faults.map((fault) => ({ ...fault }));
  }

  remove(id: number): boolean {
    const before = this.faults.length;
    this.faults = this.faults.filter((fault) => fault.id !== id);
    return this.faults.length !== before;
  }

  clear(): void {
    this.faults = [];
  }

  /** Finds the first fault for this request and uses up one of its turns. */
  take(service: ServiceName, method: string, path: string, route: string | null): Fault | null {
    const fault = this.faults.find(
      (candidate) =>
        (candidate.service === null || candidate.service === service) &&
        (candidate.method === null || candidate.method === method.toUpperCase()) &&
        (candidate.path === path || candidate.path === route),
    );
    if (!fault) return null;
    if (fault.remaining !== null) {
      fault.remaining -= 1;
      if (fault.remaining <= 0) this.remove(fault.id);
    }
    return { ...fault };
  }
}
