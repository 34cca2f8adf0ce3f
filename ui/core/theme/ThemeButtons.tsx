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
  /** Stack the buttons (the collapsed sidebar is narrow). */
  vertical?: boolean;
  /** The order of the three choices. */
  order?: readonly ThemePreference[];
}

/** The three theme choices; the current preference is highlighted. */
export function ThemeButtons({
  controller,
  showLabels = false,
  vertical = false,
  order = ['light', 'dark', 'system'],
}: ThemeButtonsProps) {
  const [current, choose] = useThemePreference(controller);
  return (
    <div
      role="group"
      aria-label="Theme"
      className={`inline-flex gap-1 rounded-lg bg-muted p-1 ${vertical ? 'flex-col' : ''}`}
    >
      {order
        .map((wanted) => OPTIONS.find((option) => option.preference === wanted))
        .map((option) => {
          if (option === undefined) return null;
          const { preference, title, Icon } = option;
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
