import { useState } from 'react';
import { TabBar } from '../../../core/components/TabBar';
import { CustomersTab } from '../customers/CustomersTab';
import { TaskCategoriesSection } from '../tasks/TaskCategoriesSection';
import { GeoHierarchySection } from './GeoHierarchySection';
import { NameListSection } from './NameListSection';

type Section = 'geo' | 'manufacturers' | 'categories' | 'types' | 'tasks' | 'customers';

const SECTIONS: readonly { key: Section; label: string }[] = [
  { key: 'geo', label: 'Geographic Hierarchy' },
  { key: 'manufacturers', label: 'Manufacturers' },
  { key: 'categories', label: 'Machine Categories' },
  { key: 'types', label: 'Facility Types' },
  { key: 'tasks', label: 'Task Categories' },
  { key: 'customers', label: 'Customers' },
];

/** The module's settings: the geography, the name lists, task categories and customers. */
export function SettingsTab({
  orgId,
  canEditCustomers,
}: {
  orgId: string;
  canEditCustomers: boolean;
}) {
  const [section, setSection] = useState<Section>('geo');
  return (
    <div className="flex flex-col gap-4">
      <TabBar
        tabs={SECTIONS}
        active={section}
        onSelect={setSection}
        label="Settings"
        variant="pill"
      />
      {section === 'geo' && <GeoHierarchySection orgId={orgId} />}
      {section === 'manufacturers' && (
        <NameListSection orgId={orgId} list="manufacturers" title="Manufacturers" />
      )}
      {section === 'categories' && (
        <NameListSection orgId={orgId} list="machine-categories" title="Machine Categories" />
      )}
      {section === 'types' && (
        <NameListSection orgId={orgId} list="facility-types" title="Facility Types" />
      )}
      {section === 'tasks' && <TaskCategoriesSection orgId={orgId} />}
      {section === 'customers' && <CustomersTab orgId={orgId} canWrite={canEditCustomers} />}
    </div>
  );
}
