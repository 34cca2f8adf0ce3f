import type { LucideIcon } from 'lucide-react';
import type { MouseEvent, ReactNode } from 'react';

interface SidebarButtonProps {
  label: string;
  icon?: LucideIcon;
  image?: ReactNode;
  collapsed: boolean;
  active?: boolean;
  small?: boolean;
  onClick: (event: MouseEvent<HTMLButtonElement>) => void;
}

/** One sidebar entry; collapsed it shows only its icon and reveals the label as a hover tip. */
export function SidebarButton({
  label,
  icon: Icon,
  image,
  collapsed,
  active = false,
  small = false,
  onClick,
}: SidebarButtonProps) {
  return (
    <button
      type="button"
      onClick={onClick}
      aria-current={active ? 'page' : undefined}
      aria-label={label}
      className={
        'group relative flex w-full items-center gap-3 rounded-md px-3 transition-colors ' +
        (small ? 'py-1.5 text-xs ' : 'py-2 text-sm ') +
        (collapsed ? 'justify-center ' : '') +
        (active
          ? 'bg-primary/10 font-medium text-primary'
          : 'text-muted-foreground hover:bg-accent hover:text-foreground')
      }
    >
      {image ??
        (Icon && (
          <Icon aria-hidden="true" className={small ? 'h-4 w-4 shrink-0' : 'h-5 w-5 shrink-0'} />
        ))}
      {collapsed ? (
        <span className="pointer-events-none absolute left-full z-50 ml-2 hidden whitespace-nowrap rounded-md bg-foreground px-2 py-1 text-xs text-background shadow group-hover:block">
          {label}
        </span>
      ) : (
        <span className="truncate">{label}</span>
      )}
    </button>
  );
}
