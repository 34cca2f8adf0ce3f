import { useState } from 'react';
import { TabBar } from '../../../core/components/TabBar';
import { CategoriesSettings } from './CategoriesSettings';
import { ReminderRules } from './ReminderRules';
import { WebhooksSettings } from './WebhooksSettings';
import { WorkflowsSettings } from './WorkflowsSettings';

type SettingsSection = 'categories' | 'workflows' | 'reminders' | 'webhooks';

const SECTIONS: readonly { key: SettingsSection; label: string }[] = [
  { key: 'categories', label: 'Categories' },
  { key: 'workflows', label: 'Workflows' },
  { key: 'reminders', label: 'Reminders' },
  { key: 'webhooks', label: 'Webhooks' },
];

/** The organisation's contract settings. */
export function SettingsTab({ orgId }: { orgId: string }) {
  const [section, setSection] = useState<SettingsSection>('categories');
  return (
    <div className="flex flex-col gap-4">
      <TabBar
        tabs={SECTIONS}
        active={section}
        onSelect={setSection}
        label="Settings"
        variant="pill"
      />
      {section === 'categories' && <CategoriesSettings orgId={orgId} />}
      {section === 'workflows' && <WorkflowsSettings orgId={orgId} />}
      {section === 'reminders' && <ReminderRules orgId={orgId} />}
      {section === 'webhooks' && <WebhooksSettings orgId={orgId} />}
    </div>
  );
}
