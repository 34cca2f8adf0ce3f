import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { PaymentDialog } from './PaymentDialog';
import type { PaymentRecord, PaymentRequest, PaymentService } from './paymentService';

let created: PaymentRequest[];
let reads: number;
let answers: (PaymentRecord | Error)[];
let createFailure: Error | null;

const service: PaymentService = {
  create(request) {
    created.push(request);
    return createFailure ? Promise.reject(createFailure) : Promise.resolve('VLM-1');
  },
  read() {
    reads += 1;
    const next = answers.length > 1 ? answers.shift() : answers[0];
    return next instanceof Error || next === undefined
      ? Promise.reject(next ?? new Error('no answer'))
      : Promise.resolve(next);
  },
};

beforeEach(() => {
  vi.useFakeTimers();
  created = [];
  reads = 0;
  answers = [{ status: 'pending' }];
  createFailure = null;
});

afterEach(() => {
  vi.useRealTimers();
});

function show() {
  const onSuccess = vi.fn();
  const onCancel = vi.fn();
  render(
    <PaymentDialog
      amount={25000}
      description="SMS package"
      metadata={{ module: 'sms', package_id: 'p1' }}
      onSuccess={onSuccess}
      onCancel={onCancel}
      service={service}
    />,
  );
  return { onSuccess, onCancel };
}

const click = (name: string | RegExp) => {
  fireEvent.click(screen.getByRole('button', { name }));
};

async function settle() {
  await act(async () => {
    await Promise.resolve();
  });
}

async function seconds(count: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(count * 1000);
  });
}

describe('the payments dialog', () => {
  it('pays by mobile money with a national number and reports the completed payment', async () => {
    const { onSuccess } = show();
    expect(screen.getByText('TZS 25,000')).toBeInTheDocument();
    click(/Mobile Money/);
    const field = screen.getByPlaceholderText('7XXXXXXXX');
    fireEvent.change(field, { target: { value: '071234567' } });
    expect(screen.getByText('Enter 9 digits after 255')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Pay TZS 25,000' })).toBeDisabled();
    fireEvent.change(field, { target: { value: '0712345678' } });
    click('Pay TZS 25,000');
    await settle();
    expect(created).toEqual([
      {
        amount: 25000,
        payment_type: 'mobile',
        provider: 'mobile',
        phone_number: '255712345678',
        description: 'SMS package',
        metadata: { module: 'sms', package_id: 'p1' },
      },
    ]);
    expect(screen.getByText('Processing Payment...')).toBeInTheDocument();
    await seconds(2);
    expect(screen.getByText('Waiting... 2s')).toBeInTheDocument();
    expect(reads).toBe(0);

    answers = [
      new Error('offline'),
      { status: 'pending' },
      { status: 'completed', reference: 'VLM-1' },
    ];
    await seconds(9);
    expect(reads).toBe(3);
    expect(screen.getByText('Payment Successful!')).toBeInTheDocument();
    // The success line names only concrete networks; plain mobile money stays "mobile".
    expect(screen.getByText('TZS 25,000 received via mobile')).toBeInTheDocument();
    expect(screen.getByText('Ref: VLM-1')).toBeInTheDocument();
    await seconds(6);
    expect(reads).toBe(3);
    click('Done');
    expect(onSuccess).toHaveBeenCalledWith({ status: 'completed', reference: 'VLM-1' });
  });

  it('creates a card payment at once, without provider or phone number', async () => {
    show();
    click(/Card/);
    await settle();
    expect(created[0]).toEqual({
      amount: 25000,
      payment_type: 'card',
      description: 'SMS package',
      metadata: { module: 'sms', package_id: 'p1' },
    });
    expect(screen.getByText(/enter your Card PIN/)).toBeInTheDocument();
  });

  it('stops reading after two minutes and leaves only Cancel', async () => {
    const { onCancel } = show();
    click(/Card/);
    await settle();
    await seconds(119);
    expect(reads).toBe(39);
    await seconds(1);
    expect(screen.getByText('Taking too long? Try again')).toBeInTheDocument();
    expect(screen.queryByText(/Waiting\.\.\./)).not.toBeInTheDocument();
    await seconds(30);
    expect(reads).toBe(39);
    expect(screen.getAllByRole('button').map((button) => button.textContent)).toEqual(['Cancel']);
    click('Cancel');
    expect(onCancel).toHaveBeenCalledOnce();
  });

  it.each([
    [{ status: 'failed' }, 'Payment Failed', 'An error occurred while processing your payment'],
    [
      { status: 'failed', failure_reason: 'Insufficient funds' },
      'Payment Failed',
      'Insufficient funds',
    ],
    [{ status: 'expired' }, 'Payment Expired', 'The payment window has closed'],
  ])('shows %j as a failure that can be tried again', async (record, title, detail) => {
    show();
    click(/Card/);
    await settle();
    answers = [record];
    await seconds(3);
    expect(screen.getByText(title)).toBeInTheDocument();
    expect(screen.getByText(detail)).toBeInTheDocument();
    click('Try Again');
    expect(screen.getByText('Select Payment Method')).toBeInTheDocument();
    click(/Card/);
    await settle();
    expect(created).toHaveLength(2);
  });

  it('keeps a refused creation on its step with the service message', async () => {
    createFailure = new Error('Amount must be above 0');
    show();
    click(/Mobile Money/);
    fireEvent.change(screen.getByPlaceholderText('7XXXXXXXX'), { target: { value: '712345678' } });
    click('Pay TZS 25,000');
    await settle();
    expect(screen.getByRole('alert')).toHaveTextContent('Amount must be above 0');
    expect(screen.getByPlaceholderText('7XXXXXXXX')).toHaveValue('712345678');
    await seconds(6);
    expect(reads).toBe(0);
  });
});
