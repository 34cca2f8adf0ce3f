import { CircleAlert, LoaderCircle, X } from 'lucide-react';
import type { ReactNode } from 'react';

interface CardProps {
  icon: ReactNode;
  title: string;
  children?: ReactNode;
  /** Shows a close button that calls this. */
  onClose?: () => void;
  role?: 'status' | 'alert';
}

/** A small card at the top right, like the other notices of the workspace. */
function Card({ icon, title, children, onClose, role = 'status' }: CardProps) {
  return (
    <div
      role={role}
      aria-label={title}
      className="fixed right-4 top-4 z-50 flex w-80 items-start gap-3 rounded-lg border bg-card p-4 text-card-foreground shadow-lg"
    >
      <span className="mt-0.5 shrink-0">{icon}</span>
      <div className="min-w-0 flex-1">
        <p className="text-sm font-semibold">{title}</p>
        {children}
      </div>
      {onClose && (
        <button
          type="button"
          title="Close"
          onClick={onClose}
          className="shrink-0 rounded-md p-1 text-muted-foreground hover:bg-muted hover:text-foreground"
        >
          <X aria-hidden="true" className="h-4 w-4" />
        </button>
      )}
    </div>
  );
}

const spinner = <LoaderCircle aria-hidden="true" className="h-5 w-5 animate-spin text-primary" />;

/** Supporter, while the service is asked for a session. */
export function CreatingCard() {
  return <Card icon={spinner} title="Creating session..." />;
}

/** Supporter, until the target answers; closing gives the request up. */
export function WaitingCard({ peerName, onClose }: { peerName: string; onClose: () => void }) {
  return (
    <Card icon={spinner} title="Waiting for approval..." onClose={onClose}>
      <p className="text-xs text-muted-foreground">{peerName} needs to accept the request</p>
    </Card>
  );
}

/** What went wrong; it goes by itself after a few seconds, or on close. */
export function ErrorCard({ message, onClose }: { message: string; onClose: () => void }) {
  return (
    <Card
      role="alert"
      icon={<CircleAlert aria-hidden="true" className="h-5 w-5 text-destructive" />}
      title="Remote Support Error"
      onClose={onClose}
    >
      <p className="break-words text-xs text-muted-foreground">{message}</p>
    </Card>
  );
}
