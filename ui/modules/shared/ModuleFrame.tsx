import { Building2 } from 'lucide-react';
import type { ReactNode } from 'react';
import { useModuleContext, type ModuleContext } from './moduleContext';

/** What a module shows while no organisation is active. */
export function NoOrganization({ moduleName }: { moduleName: string }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-3 p-10 text-center">
      <Building2 className="h-12 w-12 text-muted-foreground" aria-hidden />
      <h2 className="text-lg font-semibold">No organization selected</h2>
      <p className="max-w-sm text-sm text-muted-foreground">
        {`Choose or create an organization to use ${moduleName}.`}
      </p>
    </div>
  );
}

interface Props {
  /** The module's name as the sidebar shows it. */
  moduleName: string;
  children: (context: ModuleContext) => ReactNode;
}

/** A module's screen, given the active organisation; without one, a friendly empty state. */
export function ModuleFrame({ moduleName, children }: Props) {
  const { org, ...rest } = useModuleContext();
  if (org === null) return <NoOrganization moduleName={moduleName} />;
  return <div className="flex h-full min-h-0 flex-col">{children({ org, ...rest })}</div>;
}
