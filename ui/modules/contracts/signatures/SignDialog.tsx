import { useRef, useState } from 'react';
import { DialogFrame } from '../../../core/components/DialogFrame';
import { FormActions } from '../../../core/components/FormActions';
import { TabBar } from '../../../core/components/TabBar';
import { Field, TextInput } from '../../shared/formParts';
import { smallButton } from '../../shared/formStyles';
import { SmallButton } from '../../shared/RowActions';
import { downloadVersion } from '../documents';
import type { DocumentVersion } from '../types';
import { DrawPad } from './DrawPad';
import { canvasPng, drawTypedSignature, hasInk } from './signatureImage';
import { signaturesApi, type Signer } from './signaturesApi';

type Mode = 'draw' | 'type';
const MODES: readonly { key: Mode; label: string }[] = [
  { key: 'draw', label: 'Draw' },
  { key: 'type', label: 'Type' },
];

interface Props {
  orgId: string;
  contractId: string;
  signer: Signer;
  document: DocumentVersion | null;
  onClose: () => void;
  onSigned: () => void;
}

/** Signs for the member: a drawn signature, or their typed name in a cursive font. */
export function SignDialog({ orgId, contractId, signer, document, onClose, onSigned }: Props) {
  const pad = useRef<HTMLCanvasElement>(null);
  const typed = useRef<HTMLCanvasElement>(null);
  const [mode, setMode] = useState<Mode>('draw');
  const [name, setName] = useState(signer.signer_name);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);

  const sign = async () => {
    setError(null);
    setBusy(true);
    try {
      let image: string;
      if (mode === 'draw') {
        const canvas = pad.current;
        if (canvas === null || !hasInk(canvas)) {
          setError('Draw your signature before signing.');
          return;
        }
        image = canvasPng(canvas);
      } else {
        const canvas = typed.current;
        if (canvas === null) return;
        await drawTypedSignature(canvas, name.trim());
        image = canvasPng(canvas);
      }
      await signaturesApi.sign(orgId, signer.id, image, mode === 'draw' ? 'DRAW' : 'TYPE');
      onSigned();
    } catch (failure) {
      setError(
        failure instanceof Error && failure.message !== '' ? failure.message : 'Signing failed',
      );
    } finally {
      setBusy(false);
    }
  };
  const clear = () => {
    const canvas = pad.current;
    canvas?.getContext('2d')?.clearRect(0, 0, canvas.width, canvas.height);
  };

  return (
    <DialogFrame title="Sign Document" width="max-w-lg" onClose={onClose}>
      <div className="flex flex-col gap-3 text-sm">
        <section className="rounded-md border p-2">
          <h4 className="font-medium">Document Preview</h4>
          {document === null ? (
            <p className="text-muted-foreground">No document uploaded yet.</p>
          ) : (
            <SmallButton
              onClick={() => {
                downloadVersion(orgId, contractId, document).catch((failure: unknown) => {
                  setError(failure instanceof Error ? failure.message : 'Download failed');
                });
              }}
            >
              {document.content_type === 'application/pdf' ||
              document.file_name.toLowerCase().endsWith('.pdf')
                ? 'Download to View'
                : 'Download Document'}
            </SmallButton>
          )}
        </section>
        <h4 className="font-medium">Your Signature</h4>
        <TabBar
          tabs={MODES}
          active={mode}
          onSelect={setMode}
          label="Signature mode"
          variant="pill"
        />
        {mode === 'draw' ? (
          <>
            <p className="text-muted-foreground">
              Draw your signature below using your mouse or trackpad.
            </p>
            <DrawPad
              ref={pad}
              onStroke={() => {
                setError(null);
              }}
            />
            <button type="button" className={`${smallButton} self-start`} onClick={clear}>
              Clear
            </button>
          </>
        ) : (
          <>
            <p className="text-muted-foreground">
              Type your full name below. It will appear as a signature.
            </p>
            <Field label="Full name">
              <TextInput value={name} onChange={setName} maxLength={100} />
            </Field>
            <p
              className="rounded-md border bg-white px-3 py-4 text-4xl text-black"
              style={{ fontFamily: '"Dancing Script", cursive' }}
            >
              {name}
            </p>
            <canvas ref={typed} width={400} height={100} className="hidden" />
          </>
        )}
        <FormActions
          error={error}
          onCancel={onClose}
          confirmLabel={busy ? 'Signing...' : 'Sign Document'}
          confirmDisabled={busy || (mode === 'type' && name.trim() === '')}
          onConfirm={() => void sign()}
        />
      </div>
    </DialogFrame>
  );
}
