import { createElement } from 'react';
import { iconFor } from './look';
import type { Severity } from './types';

/** The icon a notification names, else its severity's icon. */
export function NotificationIcon({
  name,
  severity,
  className,
}: {
  name: string | null;
  severity: Severity;
  className?: string;
}) {
  return createElement(iconFor(name, severity), { 'aria-hidden': true, className });
}
