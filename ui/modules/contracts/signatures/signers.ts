import type { SignerInput } from './signaturesApi';

// The signer rows of a signature request as typed.

export interface Row {
  name: string;
  email: string;
  userId: string;
}
export const EMPTY_ROW: Row = { name: '', email: '', userId: '' };

/** The signers to send, in order: rows without a name are left out. */
export function signerInputs(rows: readonly Row[], sequential: boolean): SignerInput[] {
  return rows
    .filter((row) => row.name.trim() !== '')
    .map((row, index) => ({
      signer_name: row.name.trim(),
      ...(row.email.trim() === '' ? {} : { signer_email: row.email.trim() }),
      ...(row.userId === '' ? {} : { signer_user_id: row.userId }),
      ...(sequential ? { sign_order: index + 1 } : {}),
    }));
}
