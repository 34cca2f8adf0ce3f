import { Monitor, ScreenShare, ShieldCheck } from 'lucide-react';
import { DialogFrame } from '../../core/components/DialogFrame';

interface RequestDialogProps {
  supporterName: string;
  onDecline: () => void;
  onAllow: () => void;
}

/** Target: a supporter asks to see the screen. Closing the dialog declines. */
export function RequestDialog({ supporterName, onDecline, onAllow }: RequestDialogProps) {
  return (
    <DialogFrame title="Remote Support Request" onClose={onDecline}>
      <div className="flex items-start gap-3">
        <span className="flex h-10 w-10 shrink-0 items-center justify-center rounded-full bg-primary/15 text-primary">
          <Monitor aria-hidden="true" className="h-5 w-5" />
        </span>
        <p className="text-sm">
          <span className="font-semibold">{supporterName}</span> wants to view your screen and
          provide remote assistance.
        </p>
      </div>
      <ul className="flex flex-col gap-2 rounded-md bg-muted p-3 text-xs text-muted-foreground">
        <li className="flex items-center gap-2">
          <ScreenShare aria-hidden="true" className="h-4 w-4 shrink-0" />
          Your screen will be shared. You can stop at any time.
        </li>
        <li className="flex items-center gap-2">
          <ShieldCheck aria-hidden="true" className="h-4 w-4 shrink-0" />
          Remote control is OFF by default. You control when to enable it.
        </li>
      </ul>
      <div className="flex justify-end gap-2">
        <button
          type="button"
          onClick={onDecline}
          className="rounded-md border px-3 py-2 text-sm font-medium hover:bg-accent"
        >
          Decline
        </button>
        <button
          type="button"
          onClick={onAllow}
          className="rounded-md bg-primary px-3 py-2 text-sm font-medium text-primary-foreground hover:bg-primary/90"
        >
          Allow Access
        </button>
      </div>
    </DialogFrame>
  );
}
