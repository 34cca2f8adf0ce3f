import { CheckCircle2, ImageUp, Loader2, Search, XCircle } from 'lucide-react';
import { useState, type ReactNode } from 'react';
import { DialogFrame } from '../../core/components/DialogFrame';
import { FileDropZone } from '../../core/components/FileDropZone';
import { Switch } from '../../core/components/Switch';
import { receiptVerificationBase } from '../../core/env';
import { receiptAmount } from './figures';
import type { Receipt } from './types';
import { useScanSession, type SavedEntry } from './useScanSession';
import { Field } from '../shared/formParts';

interface Props {
  orgId: string;
  sessionId: string;
  onSaved: () => void;
  onClose: () => void;
}

const primary =
  'inline-flex items-center justify-center gap-1 rounded-md bg-primary px-3 py-2 text-sm text-primary-foreground disabled:opacity-50';
const secondary = 'rounded-md border px-3 py-2 text-sm hover:bg-muted';

const savedCountText = (count: number): string =>
  count === 0
    ? 'Scan or upload TRA receipts'
    : `${String(count)} receipt${count > 1 ? 's' : ''} saved`;

/** The "Scanning Session" dialog of one return. */
export function ScanningSession({ orgId, sessionId, onSaved, onClose }: Props) {
  const session = useScanSession({ orgId, sessionId, onSaved });
  const { state } = session;
  return (
    <DialogFrame title="Scanning Session" onClose={onClose}>
      <div className="-mt-3 flex items-center justify-between gap-3">
        <p className="text-sm text-muted-foreground">{savedCountText(session.saved.length)}</p>
        <label className="flex items-center gap-2 text-sm">
          <Switch checked={session.autoSave} onChange={session.setAutoSave} label="Auto-save" />
          Auto-save
        </label>
      </div>
      <div className="min-h-40">
        {state.step === 'input' && <CodeInput onScan={session.scan} onPicture={session.upload} />}
        {state.step === 'uploading' && (
          <Busy title="Detecting QR code..." detail="Server-side detection with image enhancement">
            <img src={state.picture} alt="Receipt photo" className="max-h-40 rounded-md border" />
          </Busy>
        )}
        {state.step === 'fetching' && (
          <Busy title="Fetching receipt from TRA..." detail={state.code} />
        )}
        {state.step === 'preview' && (
          <Preview
            receipt={state.receipt}
            onSkip={session.again}
            onSave={() => {
              session.save(state.receipt);
            }}
          />
        )}
        {state.step === 'saving' && <Busy title="Saving receipt..." />}
        {state.step === 'saved' && <Saved entry={state.entry} onAgain={session.again} />}
        {state.step === 'error' && (
          <div role="alert" className="flex flex-col items-center gap-3 py-4 text-center">
            <XCircle className="h-10 w-10 text-destructive" aria-hidden />
            <p className="text-sm">{state.message}</p>
            <button type="button" className={secondary} onClick={session.again}>
              Try Again
            </button>
          </div>
        )}
      </div>
      {session.saved.length > 0 && (
        <div className="border-t pt-3">
          <p className="mb-2 text-xs font-medium text-muted-foreground">
            {`Saved this session (${String(session.saved.length)})`}
          </p>
          <div className="flex flex-wrap gap-1">
            {session.saved.map((entry, index) => (
              <span
                key={index}
                className="rounded-full bg-green-100 px-2 py-0.5 text-xs text-green-800 dark:bg-green-950 dark:text-green-300"
              >
                {`${entry.number ?? `#${String(index + 1)}`} — ${entry.total.toFixed(2)} TZS`}
              </span>
            ))}
          </div>
        </div>
      )}
    </DialogFrame>
  );
}

function CodeInput({
  onScan,
  onPicture,
}: {
  onScan: (text: string) => void;
  onPicture: (file: File) => void;
}) {
  const [text, setText] = useState('');
  const submit = () => {
    if (text.trim() === '') return;
    setText('');
    onScan(text);
  };
  return (
    <div className="flex flex-col gap-3">
      <Field label="Receipt verification code" className="font-medium">
        <textarea
          rows={3}
          autoFocus
          className="resize-none rounded-md border bg-background px-3 py-2 font-mono text-sm font-normal"
          placeholder={`Paste code or URL...\ne.g. ${receiptVerificationBase()}/0A1B2C3D4E_1234`}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && !event.shiftKey) {
              event.preventDefault();
              submit();
            }
          }}
        />
      </Field>
      <button type="button" className={primary} disabled={text.trim() === ''} onClick={submit}>
        <Search className="h-4 w-4" aria-hidden />
        Look Up Receipt
      </button>
      <FileDropZone
        accept="image/*"
        inputLabel="Receipt photo"
        onFile={(file) => {
          if (file !== undefined) onPicture(file);
        }}
      >
        <ImageUp className="h-6 w-6 text-muted-foreground" aria-hidden />
        <span className="text-sm font-medium">Upload receipt photo</span>
        <span className="text-xs text-muted-foreground">Full receipt or cropped QR code</span>
      </FileDropZone>
    </div>
  );
}

function Busy({
  title,
  detail,
  children,
}: {
  title: string;
  detail?: string;
  children?: ReactNode;
}) {
  return (
    <div role="status" className="flex flex-col items-center gap-2 py-4 text-center">
      {children}
      <Loader2 className="h-6 w-6 animate-spin text-primary" aria-hidden />
      <p className="text-sm font-medium">{title}</p>
      {detail !== undefined && (
        <p className="max-w-full truncate font-mono text-xs text-muted-foreground">{detail}</p>
      )}
    </div>
  );
}

const orDash = (value: string | undefined): string =>
  value === undefined || value.trim() === '' ? '—' : value;

function Preview({
  receipt,
  onSkip,
  onSave,
}: {
  receipt: Receipt;
  onSkip: () => void;
  onSave: () => void;
}) {
  const shown = receipt.items.slice(0, 5);
  const more = receipt.items.length - shown.length;
  return (
    <div className="flex flex-col gap-3">
      <p className="flex items-center gap-1 text-sm font-medium text-green-700 dark:text-green-400">
        <CheckCircle2 className="h-4 w-4" aria-hidden />
        Receipt found
      </p>
      <div className="rounded-md border bg-muted/30 p-3 text-sm" data-testid="vfd-preview">
        <p className="font-semibold">{receipt.supplier_name ?? 'Unknown Supplier'}</p>
        <p className="text-xs text-muted-foreground">
          {`TIN: ${orDash(receipt.tin)} · VRN: ${orDash(receipt.vrn)}`}
        </p>
        <p className="text-xs text-muted-foreground">
          {`#${receipt.receipt_no ?? '—'} · ${receipt.receipt_date ?? '—'}`}
        </p>
        <ul className="my-2 flex flex-col gap-0.5">
          {shown.map((item, index) => (
            <li key={String(item.id ?? index)} className="flex justify-between gap-2">
              <span className="truncate">{item.description ?? ''}</span>
              <span className="tabular-nums">{receiptAmount(item.amount)}</span>
            </li>
          ))}
          {more > 0 && (
            <li className="text-xs text-muted-foreground">{`+${String(more)} more items`}</li>
          )}
        </ul>
        <div className="flex justify-between border-t pt-2 text-xs text-muted-foreground">
          <span>{`Excl: ${receiptAmount(receipt.total_excl_of_tax)}`}</span>
          <span>{`VAT: ${receiptAmount(receipt.total_tax)}`}</span>
        </div>
        <p className="text-right font-semibold">{`${receiptAmount(receipt.total_incl_of_tax)} TZS`}</p>
      </div>
      <div className="flex justify-end gap-2">
        <button type="button" className={secondary} onClick={onSkip}>
          Skip
        </button>
        <button type="button" className={primary} onClick={onSave}>
          Save Receipt
        </button>
      </div>
    </div>
  );
}

function Saved({ entry, onAgain }: { entry: SavedEntry; onAgain: () => void }) {
  return (
    <div className="flex flex-col items-center gap-2 py-4 text-center">
      <CheckCircle2 className="h-10 w-10 text-green-600" aria-hidden />
      <p className="font-medium">Receipt saved!</p>
      <p className="text-sm">{`#${entry.number ?? 'Unknown'}`}</p>
      <p className="text-sm text-muted-foreground">{`— ${entry.supplier ?? 'Unknown'}`}</p>
      <button type="button" className={primary} onClick={onAgain}>
        Scan Another Receipt
      </button>
    </div>
  );
}
