import { FormError, linkButtonClass, primaryButtonClass } from './formParts';
import { OtpInput } from './OtpInput';
import { isCompleteCode } from './otpCode';

interface CodeEntryProps {
  code: string[];
  onCodeChange: (code: string[]) => void;
  /** Changes when the boxes should take the focus again (after a resend). */
  focusKey: number;
  error: string | null;
  busy: boolean;
  /** The submit button's text while idle; it reads "Verifying..." while busy. */
  submitLabel: string;
  /** Seconds before the code may be sent again. */
  resendSeconds: number;
  onResend: () => void;
  /** Shows the "Verification code" caption above the boxes; on by default. */
  showCaption?: boolean;
}

/**
 * The inside of a form that checks a mailed one-time code: the six boxes, the error, the submit
 * button (enabled once six digits are in), and the resend countdown or offer.
 */
export function CodeEntry({ showCaption = true, ...props }: CodeEntryProps) {
  return (
    <>
      {showCaption && <p className="text-sm font-medium">Verification code</p>}
      <OtpInput
        value={props.code}
        onChange={props.onCodeChange}
        focusKey={props.focusKey}
        label="Verification code"
      />
      <FormError>{props.error}</FormError>
      <button
        type="submit"
        className={primaryButtonClass}
        disabled={props.busy || !isCompleteCode(props.code)}
      >
        {props.busy ? 'Verifying...' : props.submitLabel}
      </button>
      <p className="text-center text-sm text-muted-foreground">
        {props.resendSeconds > 0 ? (
          `Resend code in ${String(props.resendSeconds)}s`
        ) : (
          <>
            Didn&apos;t receive the code?{' '}
            <button type="button" className={linkButtonClass} onClick={props.onResend}>
              Resend
            </button>
          </>
        )}
      </p>
    </>
  );
}
