import {
  AppWindow,
  BarChart3,
  Building2,
  ChevronLeft,
  ChevronRight,
  LayoutGrid,
  LogOut,
  Mail,
  MessageSquare,
  Phone,
  Search,
  Settings,
  Store,
  User,
  Users,
  type LucideIcon,
  UsersRound,
} from 'lucide-react';
import { useState } from 'react';
import { openNewGroupDialog } from '../../communication/groups/newGroupDialogState';
import { moduleIcon } from '../apps/moduleIcons';
import { ModuleLogo } from './ModuleLogo';
import logoUrl from '../assets/velmora-logo.svg';
import { RIBBON_COLLAPSED_KEY, writeStored } from '../storage';
import { useStoreValue } from '../store/createStore';
import { ThemeButtons } from '../theme/ThemeButtons';
import { useInstalledModules } from './installedModules';
import { moreAppsPosition } from './moreApps';
import { MoreAppsPanel } from './MoreAppsPanel';
import { openNewWindowDialog } from './newWindowDialog';
import { OrgSwitcher } from './OrgSwitcher';
import { SidebarButton } from './SidebarButton';
import { readCollapsed, signOutOfWindow } from './sidebarState';
import { MAIN_TABS, ORG_TABS, switchTab, tabStore } from './tabs';

const TAB_ICONS: Record<string, LucideIcon> = {
  chats: MessageSquare,
  calls: Phone,
  mail: Mail,
  contacts: Users,
  search: Search,
  marketplace: Store,
  analytics: BarChart3,
  'org-settings': Building2,
  profile: User,
};

const SIDEBAR_APPS = 3;

export function Sidebar() {
  const [collapsed, setCollapsed] = useState(readCollapsed);
  const [moreAppsTop, setMoreAppsTop] = useState<number | null>(null);
  const activeTab = useStoreValue(tabStore, (state) => state.activeTab);
  const { modules, otherApps } = useInstalledModules();

  const toggle = () => {
    const next = !collapsed;
    setCollapsed(next);
    writeStored(RIBBON_COLLAPSED_KEY, String(next));
  };

  const tabButton = (key: string, label: string, small = false) => (
    <SidebarButton
      key={key}
      label={label}
      icon={TAB_ICONS[key] ?? LayoutGrid}
      collapsed={collapsed}
      small={small}
      active={activeTab === key}
      onClick={() => {
        switchTab(key);
      }}
    />
  );

  return (
    <nav
      aria-label="Workspace"
      style={{ width: collapsed ? 64 : 192 }}
      className="relative flex h-full shrink-0 flex-col border-r bg-card py-3 transition-[width] duration-200"
    >
      <button
        type="button"
        title={collapsed ? 'Expand sidebar' : 'Collapse sidebar'}
        onClick={toggle}
        className="absolute -right-3 top-6 z-10 flex h-6 w-6 items-center justify-center rounded-full border bg-background text-muted-foreground shadow-sm hover:text-foreground"
      >
        {collapsed ? (
          <ChevronRight aria-hidden="true" className="h-3.5 w-3.5" />
        ) : (
          <ChevronLeft aria-hidden="true" className="h-3.5 w-3.5" />
        )}
      </button>

      <div className={'mb-3 flex items-center gap-2 px-3 ' + (collapsed ? 'justify-center' : '')}>
        <img src={logoUrl} alt="Velmora" width={32} height={32} className="h-8 w-8 shrink-0" />
        {!collapsed && (
          <div className="min-w-0">
            <p className="text-base font-semibold leading-tight">Velmora</p>
            <p className="text-[10px] leading-tight text-muted-foreground">
              Enterprise Business Operating System
            </p>
          </div>
        )}
      </div>

      <OrgSwitcher collapsed={collapsed} />

      <div className="mt-3 flex min-h-0 flex-1 flex-col gap-1 overflow-y-auto overflow-x-hidden px-2">
        {MAIN_TABS.map((tab) => tabButton(tab.key, tab.label))}
        <div className="my-2 border-t" />
        {ORG_TABS.map((tab) => tabButton(tab.key, tab.label, true))}

        {modules.length > 0 && (
          <>
            <div className="my-2 border-t" />
            {!collapsed && (
              <p className="px-3 text-[10px] font-semibold uppercase tracking-wide text-muted-foreground">
                Apps
              </p>
            )}
            {modules.slice(0, SIDEBAR_APPS).map((module) => (
              <SidebarButton
                key={module.tabKey}
                label={module.label}
                collapsed={collapsed}
                active={activeTab === module.tabKey}
                image={
                  module.logoUrl ? (
                    <ModuleLogo
                      module={module}
                      imageClass="h-5 w-5 shrink-0"
                      iconClass="h-5 w-5 shrink-0"
                    />
                  ) : undefined
                }
                icon={moduleIcon(module.iconName)}
                onClick={() => {
                  switchTab(module.tabKey);
                }}
              />
            ))}
            <SidebarButton
              label="More Apps"
              icon={LayoutGrid}
              collapsed={collapsed}
              small
              onClick={(event) => {
                setMoreAppsTop(event.currentTarget.getBoundingClientRect().top);
              }}
            />
          </>
        )}
      </div>

      <div className="mt-2 flex flex-col gap-1 border-t px-2 pt-2">
        <SidebarButton
          label="New Group"
          icon={UsersRound}
          collapsed={collapsed}
          onClick={openNewGroupDialog}
        />
        <SidebarButton
          label="New Window"
          icon={AppWindow}
          collapsed={collapsed}
          onClick={openNewWindowDialog}
        />
        <div className={'flex py-1 ' + (collapsed ? 'justify-center' : 'px-1')}>
          <ThemeButtons vertical={collapsed} />
        </div>
        {tabButton('profile', 'My Profile')}
        <SidebarButton
          label="Settings"
          icon={Settings}
          collapsed={collapsed}
          active={activeTab === 'org-settings'}
          onClick={() => {
            switchTab('org-settings');
          }}
        />
        <SidebarButton
          label="Logout"
          icon={LogOut}
          collapsed={collapsed}
          onClick={signOutOfWindow}
        />
      </div>

      {moreAppsTop !== null && (
        <MoreAppsPanel
          position={moreAppsPosition(collapsed, moreAppsTop)}
          modules={modules}
          otherApps={otherApps}
          onOpenModule={(module) => {
            switchTab(module.tabKey);
            setMoreAppsTop(null);
          }}
          onOpenMarketplace={() => {
            switchTab('marketplace');
            setMoreAppsTop(null);
          }}
          onClose={() => {
            setMoreAppsTop(null);
          }}
        />
      )}
    </nav>
  );
}
