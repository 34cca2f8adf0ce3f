import {
  Check,
  Download,
  LoaderCircle,
  RefreshCcw,
  RotateCw,
  X,
  ZoomIn,
  ZoomOut,
  type LucideIcon,
} from 'lucide-react';
import type { ReactNode } from 'react';
import type { ActionPhase } from './useFileAction';

export interface ViewerToolbarProps {
  fileName: string;
  position: number;
  count: number;
  scale: number;
  savePhase: ActionPhase;
  saveError: string | null;
  onZoomOut: () => void;
  onZoomIn: () => void;
  onRotate: () => void;
  onReset: () => void;
  onSave: () => void;
  onClose: () => void;
}

function ToolButton({
  title,
  onClick,
  icon: Icon,
  disabled = false,
  children,
}: {
  title: string;
  onClick: () => void;
  icon: LucideIcon;
  disabled?: boolean;
  children?: ReactNode;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      disabled={disabled}
      onClick={onClick}
      className="flex h-9 w-9 items-center justify-center rounded-md text-white/80 transition-colors hover:bg-white/10 hover:text-white disabled:opacity-60"
    >
      {children ?? <Icon aria-hidden="true" className="h-5 w-5" />}
    </button>
  );
}

/** The viewer's top bar: what is shown, and the zoom, turn, save and close controls. */
export function ViewerToolbar(props: ViewerToolbarProps) {
  const { savePhase } = props;
  return (
    <div className="flex items-center gap-4 bg-gradient-to-b from-black/80 to-black/40 px-4 py-2 text-white">
      <div className="min-w-0 flex-1">
        <p className="truncate text-sm font-medium" title={props.fileName}>
          {props.fileName}
        </p>
        <p className="text-xs tabular-nums text-white/60">
          {props.position} / {props.count}
        </p>
      </div>
      {props.saveError !== null && (
        <p role="alert" className="text-xs text-red-300">
          {props.saveError}
        </p>
      )}
      <div className="flex items-center gap-0.5">
        <ToolButton title="Zoom out (−)" icon={ZoomOut} onClick={props.onZoomOut} />
        <span className="w-12 text-center text-xs tabular-nums text-white/80">
          {Math.round(props.scale * 100)}%
        </span>
        <ToolButton title="Zoom in (+)" icon={ZoomIn} onClick={props.onZoomIn} />
        <ToolButton title="Rotate (R)" icon={RotateCw} onClick={props.onRotate} />
        <ToolButton title="Reset (0)" icon={RefreshCcw} onClick={props.onReset} />
        <span aria-hidden="true" className="mx-1 h-5 w-px bg-white/20" />
        <ToolButton
          title="Save to Downloads"
          icon={Download}
          onClick={props.onSave}
          disabled={savePhase === 'busy'}
        >
          {savePhase === 'busy' ? (
            <LoaderCircle aria-hidden="true" className="h-5 w-5 animate-spin" />
          ) : savePhase === 'done' ? (
            <Check aria-hidden="true" className="h-5 w-5 text-green-400" />
          ) : undefined}
        </ToolButton>
        <ToolButton title="Close (Esc)" icon={X} onClick={props.onClose} />
      </div>
    </div>
  );
}
