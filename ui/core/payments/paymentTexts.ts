const PROVIDER_NAMES: Readonly<Record<string, string>> = {
  mobile: 'Mobile Money',
  mpesa: 'M-Pesa',
  airtel: 'Airtel Money',
  tigo: 'Tigo Pesa',
  card: 'Card',
};

// The success line names only the concrete networks and cards; "mobile" stays as it is.
const RECEIVED_VIA_NAMES: Readonly<Record<string, string>> = {
  mpesa: 'M-Pesa',
  airtel: 'Airtel Money',
  tigo: 'Tigo Pesa',
  card: 'Card',
};

export function providerName(provider: string): string {
  return PROVIDER_NAMES[provider] ?? provider;
}

export function receivedViaName(provider: string): string {
  return RECEIVED_VIA_NAMES[provider] ?? provider;
}

const shillings = new Intl.NumberFormat('en-TZ');

/** "TZS 12,500". */
export function formatShillings(amount: number): string {
  return `TZS ${shillings.format(amount)}`;
}
