// The statutory deductions of mainland Tanzania on employment income: one table, monthly amounts
// in whole Tanzanian shillings.
//
// Sources:
// - PAYE: the resident individual rates of the Income Tax Act (Cap. 332), First Schedule, as
//   amended by the Finance Act 2022 and published by the Tanzania Revenue Authority; in force
//   from 1 July 2022. NSSF contributions are deducted from the income before the tax is worked out.
// - NSSF: the National Social Security Fund Act (Cap. 50): 20% of gross monthly pay, 10% from the
//   employee (the share withheld here) and 10% from the employer.
// - NHIF: the National Health Insurance Fund Act (Cap. 395): 6% of basic monthly salary, 3% from
//   the employee (the share withheld here) and 3% from the employer.

export interface TaxBand {
  /** Monthly income above this amount ... */
  over: number;
  /** ... is taxed at this rate up to the next band. */
  rate: number;
}

export const STATUTORY = {
  payeBands: [
    { over: 0, rate: 0 },
    { over: 270_000, rate: 0.08 },
    { over: 520_000, rate: 0.2 },
    { over: 760_000, rate: 0.25 },
    { over: 1_000_000, rate: 0.3 },
  ] as readonly TaxBand[],
  /** Employee's share, of gross pay. */
  nssfRate: 0.1,
  /** Employee's share, of basic salary. */
  nhifRate: 0.03,
} as const;

export const FREQUENCIES = ['monthly', 'weekly', 'bi_weekly', 'daily'] as const;
export type Frequency = (typeof FREQUENCIES)[number];

/** Pay periods in a year; the monthly bands are scaled to the others by 12 / periods. */
const PERIODS_PER_YEAR: Record<Frequency, number> = {
  monthly: 12,
  bi_weekly: 26,
  weekly: 52,
  daily: 365,
};

/** Whole shillings, halves rounded up. */
export const shillings = (amount: number): number => Math.round(amount);

/** PAYE on a period's taxable income, the monthly bands scaled to the period. */
export function paye(taxable: number, frequency: Frequency = 'monthly'): number {
  const scale = 12 / PERIODS_PER_YEAR[frequency];
  const bands = STATUTORY.payeBands;
  let tax = 0;
  bands.forEach((band, index) => {
    const next = bands[index + 1];
    const from = band.over * scale;
    const to = next === undefined ? Infinity : next.over * scale;
    if (taxable > from) tax += (Math.min(taxable, to) - from) * band.rate;
  });
  return shillings(tax);
}

export interface PayComponent {
  name: string;
  component_type: 'allowance' | 'deduction' | 'bonus';
  amount: number;
  is_percentage: boolean;
}

export interface PayInputs {
  base: number;
  frequency: Frequency;
  components: readonly PayComponent[];
  /** Further taxable earnings of the period (approved overtime). */
  extraEarnings?: readonly { name: string; amount: number }[];
  /** What each active loan asks this period, before the cap. */
  loans?: readonly { id: string; amount: number }[];
}

export interface PayResult {
  base_salary: number;
  gross_salary: number;
  nssf: number;
  nhif: number;
  paye: number;
  loan_deduction: number;
  /** What each loan is repaid this period. */
  loan_repayments: { id: string; amount: number }[];
  net_salary: number;
  earnings: { name: string; amount: number }[];
  deductions: { name: string; amount: number }[];
}

/** A component's amount this period: a percentage is of the base salary. */
export const componentAmount = (component: PayComponent, base: number): number =>
  shillings(component.is_percentage ? (base * component.amount) / 100 : component.amount);

/**
 * One payslip: gross from the base and the allowances, bonuses and extra earnings; NSSF on gross;
 * NHIF on the base; PAYE on gross less NSSF; then the other deductions; loans are repaid from what
 * is left, never below a net of zero. Fails when the fixed deductions alone exceed the pay.
 */
export function computePay(input: PayInputs): PayResult {
  const base = shillings(input.base);
  const earnings = [
    ...input.components
      .filter((component) => component.component_type !== 'deduction')
      .map((component) => ({ name: component.name, amount: componentAmount(component, base) })),
    ...(input.extraEarnings ?? []).map((entry) => ({ ...entry, amount: shillings(entry.amount) })),
  ];
  const deductions = input.components
    .filter((component) => component.component_type === 'deduction')
    .map((component) => ({ name: component.name, amount: componentAmount(component, base) }));
  const gross = base + earnings.reduce((sum, entry) => sum + entry.amount, 0);
  const nssf = shillings(gross * STATUTORY.nssfRate);
  const nhif = shillings(base * STATUTORY.nhifRate);
  const tax = paye(gross - nssf, input.frequency);
  const other = deductions.reduce((sum, entry) => sum + entry.amount, 0);
  let left = gross - nssf - nhif - tax - other;
  if (left < 0) {
    throw new RangeError(`the deductions (${gross - left}) exceed the gross pay (${gross})`);
  }
  const loan_repayments = (input.loans ?? []).map((loan) => {
    const amount = Math.min(shillings(loan.amount), left);
    left -= amount;
    return { id: loan.id, amount };
  });
  const loan_deduction = loan_repayments.reduce((sum, entry) => sum + entry.amount, 0);
  return {
    base_salary: base,
    gross_salary: gross,
    nssf,
    nhif,
    paye: tax,
    loan_deduction,
    loan_repayments,
    net_salary: left,
    earnings,
    deductions,
  };
}
