import { createElement } from 'react';
import { moduleIcon } from '../apps/moduleIcons';
import { ImageOr } from '../components/ImageOr';
import type { WorkspaceModule } from './moduleRegistry';

/** A module's logo, or its drawn icon when it has none or the logo fails to load. */
export function ModuleLogo({
  module,
  imageClass,
  iconClass,
}: {
  module: Pick<WorkspaceModule, 'logoUrl' | 'iconName'>;
  imageClass: string;
  iconClass: string;
}) {
  return (
    <ImageOr
      src={module.logoUrl}
      className={imageClass}
      fallback={createElement(moduleIcon(module.iconName), {
        'aria-hidden': true,
        className: iconClass,
      })}
    />
  );
}
