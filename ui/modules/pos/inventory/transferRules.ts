import { readQuantity } from '../inputs';
import type { TransferItem } from '../types';

// What the acceptance form works out from the quantities typed against those sent.

export interface Entry {
  item: TransferItem;
  received: string;
  reason: string;
}

/** The difference received − sent, or null while the typed amount is not a quantity. */
export function receivedDifference(entry: Entry): number | null {
  const read = readQuantity(entry.received, 'Received', { zeroAllowed: true, fractional: true });
  return read.value === undefined
    ? null
    : Math.round((read.value - entry.item.quantity) * 1000) / 1000;
}

export const differenceBanner = (count: number) =>
  `${String(count)} item${count === 1 ? '' : 's'} have quantity differences. Missing units will be logged as shrinkage.`;
