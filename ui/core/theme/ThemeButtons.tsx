import { Monitor, Moon, Sun, type LucideIcon } from 'lucide-react';
import type { ThemeController, ThemePreference } from './theme';
import { useThemePreference } from './useTheme';

const OPTIONS: { preference: ThemePreference; title: string; Icon: LucideIcon }[] = [
  { preference: 'light', title: 'Light', Icon: Sun },
  { preference: 'dark', title: 'Dark', Icon: Moon },
  { preference: 'system', title: 'System', Icon: Monitor },
];

interface ThemeButtonsProps {
  controller?: ThemeController;
  /** Show the titles beside the icons. */
  showLabels?: boolean;
}

/** The three theme choices; the current preference is highlighted. */
export function ThemeButtons({ controller, showLabels = false }: ThemeButtonsProps) {
  const [current, choose] = useThemePreference(controller);
  return (
    <div role="group" aria-label="Theme" className="inline-flex gap-1 rounded-lg bg-muted p-1">
      {OPTIONS.map(({ preference, title, Icon }) => {
        const active = preference === current;
        return (
          <button
            key={preference}
            type="button"
            title={title}
            aria-pressed={active}
            onClick={() => {
              choose(preference);
            }}
            className={
              'inline-flex items-center gap-1.5 rounded-md px-2.5 py-1.5 text-sm transition-colors ' +
              'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring ' +
              (active
                ? 'bg-background text-foreground shadow-sm'
                : 'text-muted-foreground hover:text-foreground')
            }
          >
            <Icon aria-hidden="true" className="h-4 w-4" />
            {showLabels ? <span>{title}</span> : <span className="sr-only">{title}</span>}
          </button>
        );
      })}
    </div>
  );
}
