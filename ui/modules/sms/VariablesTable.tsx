import { useVirtualizer } from '@tanstack/react-virtual';
import { useRef } from 'react';
import { fieldClass } from '../shared/formStyles';
import type { RecipientValues } from './recipients';

interface Props {
  recipients: readonly string[];
  variables: readonly string[];
  values: RecipientValues;
  onChange: (recipient: string, variable: string, value: string) => void;
}

const ROW_HEIGHT = 40;

/**
 * One row per recipient with a box per variable. Only the rows in view are in the page, so ten
 * thousand recipients stay as light as a screenful.
 */
export function VariablesTable({ recipients, variables, values, onChange }: Props) {
  const scroller = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: recipients.length,
    getScrollElement: () => scroller.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 8,
    useFlushSync: false,
  });
  const columns = `minmax(9rem, 1fr) repeat(${String(variables.length)}, minmax(8rem, 1fr))`;

  return (
    <div className="rounded-md border" role="table" aria-label="Variables per recipient">
      <div
        role="row"
        className="grid gap-2 bg-muted/50 px-3 py-2 text-xs text-muted-foreground"
        style={{ gridTemplateColumns: columns }}
      >
        <span role="columnheader">Recipient</span>
        {variables.map((name) => (
          <span role="columnheader" key={name}>
            {name}
          </span>
        ))}
      </div>
      <div ref={scroller} className="max-h-72 overflow-auto" data-testid="variables-rows">
        <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
          {virtualizer.getVirtualItems().map((row) => {
            const recipient = recipients[row.index] ?? '';
            return (
              <div
                key={recipient}
                role="row"
                className="absolute left-0 top-0 grid w-full items-center gap-2 px-3"
                style={{
                  height: ROW_HEIGHT,
                  transform: `translateY(${String(row.start)}px)`,
                  gridTemplateColumns: columns,
                }}
              >
                <span role="cell" className="truncate font-mono text-xs">
                  {recipient}
                </span>
                {variables.map((name) => (
                  <span role="cell" key={name}>
                    <input
                      className={fieldClass}
                      aria-label={`${name} for ${recipient}`}
                      value={values[recipient]?.[name] ?? ''}
                      onChange={(event) => {
                        onChange(recipient, name, event.target.value);
                      }}
                    />
                  </span>
                ))}
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}
