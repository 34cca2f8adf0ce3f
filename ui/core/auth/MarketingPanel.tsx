import {
  BarChart3,
  Cloud,
  CreditCard,
  FileText,
  Headphones,
  Inbox,
  Layers,
  MessageSquare,
  MonitorSmartphone,
  ScrollText,
  Server,
  ShieldCheck,
  Signal,
  Smartphone,
  Store,
  Video,
  Mail,
  WifiOff,
  type LucideIcon,
} from 'lucide-react';
import { useEffect, useState } from 'react';
import logoUrl from '../assets/velmora-logo.svg';

const CAROUSEL_PERIOD_MS = 5_000;

interface FeatureCard {
  title: string;
  description: string;
  icon: LucideIcon;
}

const FEATURE_CATEGORIES: { name: string; cards: FeatureCard[] }[] = [
  {
    name: 'Communication',
    cards: [
      { title: 'Real-Time Messaging', description: 'Direct & group chat', icon: MessageSquare },
      { title: 'Voice & Video', description: 'WebRTC calling', icon: Video },
      { title: 'Unified Mail', description: 'Gmail sync & shared inbox', icon: Mail },
      { title: 'File Sharing', description: 'Media & documents', icon: FileText },
    ],
  },
  {
    name: 'Enterprise',
    cards: [
      { title: 'Multi-Tenant', description: 'Role-based isolation', icon: Layers },
      { title: 'Marketplace', description: 'On-demand modules', icon: Store },
      { title: 'Analytics', description: 'Metrics & SLA', icon: BarChart3 },
      { title: 'Billing', description: 'M-Pesa & cards', icon: CreditCard },
    ],
  },
  {
    name: 'IT Ops',
    cards: [
      { title: 'Helpdesk', description: 'Tickets & SLA', icon: Headphones },
      { title: 'Remote Support', description: 'Screen control', icon: MonitorSmartphone },
      { title: 'Email to Ticket', description: 'From inbox', icon: Inbox },
      { title: 'Audit Trail', description: 'Compliance logging', icon: ScrollText },
    ],
  },
  {
    name: 'Africa-First',
    cards: [
      { title: 'Offline-First', description: 'No internet needed', icon: WifiOff },
      { title: 'Low-Bandwidth', description: '2G/3G optimized', icon: Signal },
      { title: 'Regional', description: 'African servers', icon: Server },
      { title: 'Mobile Money', description: 'M-Pesa native', icon: Smartphone },
    ],
  },
];

const FIGURES = [
  ['99.9%', 'Uptime SLA'],
  ['<100ms', 'Latency'],
  ['TLS', 'Encrypted Transport'],
  ['Multi-Tenant', 'Isolation'],
] as const;

const INDUSTRIES = [
  'Automotive',
  'Education',
  'Government',
  'Healthcare',
  'Hospitality',
  'Manufacturing',
  'Real Estate',
  'Services',
  'SMB',
];

const PLATFORMS = [' Desktop', ' Mobile', ' Web', ' Cloud'];

function Badge({ children }: { children: string }) {
  return (
    <span className="inline-flex items-center gap-1.5 rounded-full border border-primary/30 bg-primary/10 px-3 py-1 text-xs font-medium text-primary">
      {children}
    </span>
  );
}

export function BusinessBadge() {
  return <Badge>Business Operating System</Badge>;
}

function FeatureCarousel() {
  const [index, setIndex] = useState(0);

  // Advances every 5 s; choosing a category starts the period again.
  useEffect(() => {
    const timer = setInterval(() => {
      setIndex((current) => (current + 1) % FEATURE_CATEGORIES.length);
    }, CAROUSEL_PERIOD_MS);
    return () => {
      clearInterval(timer);
    };
  }, [index]);

  const category = FEATURE_CATEGORIES[index] ?? FEATURE_CATEGORIES[0];
  if (category === undefined) return null;
  return (
    <section aria-label="Features" className="flex flex-col gap-3">
      <div role="tablist" className="flex flex-wrap gap-2">
        {FEATURE_CATEGORIES.map((entry, position) => (
          <button
            key={entry.name}
            type="button"
            role="tab"
            aria-selected={position === index}
            onClick={() => {
              setIndex(position);
            }}
            className={
              'rounded-full px-3 py-1 text-xs font-medium transition-colors ' +
              (position === index
                ? 'bg-primary text-primary-foreground'
                : 'bg-muted text-muted-foreground hover:text-foreground')
            }
          >
            {entry.name}
          </button>
        ))}
      </div>
      <div role="tabpanel" aria-label={category.name} className="grid grid-cols-2 gap-3">
        {category.cards.map(({ title, description, icon: Icon }) => (
          <div
            key={title}
            className="flex items-start gap-3 rounded-lg border bg-background/60 p-3"
          >
            <Icon aria-hidden="true" className="mt-0.5 h-5 w-5 shrink-0 text-primary" />
            <div>
              <p className="text-sm font-semibold">{title}</p>
              <p className="text-xs text-muted-foreground">{description}</p>
            </div>
          </div>
        ))}
      </div>
      <div className="flex justify-center gap-1.5">
        {FEATURE_CATEGORIES.map((entry, position) => (
          <button
            key={entry.name}
            type="button"
            aria-label={`Show ${entry.name}`}
            onClick={() => {
              setIndex(position);
            }}
            className={
              'h-1.5 rounded-full transition-all ' +
              (position === index ? 'w-6 bg-primary' : 'w-1.5 bg-muted-foreground/40')
            }
          />
        ))}
      </div>
    </section>
  );
}

/** The product story beside the sign-in forms on wide windows. */
export function MarketingPanel() {
  return (
    // Shorter windows (800 pixels high and a little more) get tighter spacing, so the whole
    // story fits without a scrollbar.
    <aside className="hidden h-full flex-col gap-6 overflow-y-auto border-r bg-muted/40 p-10 lg:flex lg:w-[55%] xl:w-[58%] [@media(max-height:880px)]:gap-4 [@media(max-height:880px)]:p-8">
      <div className="flex items-center gap-3">
        <img src={logoUrl} alt="" width={40} height={40} className="h-10 w-10" />
        <span className="text-xl font-semibold">Velmora</span>
        <span className="inline-flex items-center gap-1 rounded-full bg-muted px-2.5 py-0.5 text-xs text-muted-foreground">
          <Cloud aria-hidden="true" className="h-3 w-3" />
          Cloud Platform
        </span>
      </div>
      <div>
        <BusinessBadge />
      </div>
      <h2 className="text-4xl font-bold leading-tight tracking-tight">
        Everything Your Business Needs.
        <br />
        <span className="text-primary">One Platform.</span>
      </h2>
      <p className="max-w-xl text-base text-muted-foreground">
        Velmora unifies communication, IT operations, and enterprise management into a single secure
        platform — purpose-built for African businesses.
      </p>
      <dl className="grid grid-cols-4 gap-4">
        {FIGURES.map(([value, label]) => (
          <div key={label} className="flex flex-col-reverse">
            <dt className="text-xs text-muted-foreground">{label}</dt>
            <dd className="text-lg font-bold">{value}</dd>
          </div>
        ))}
      </dl>
      <FeatureCarousel />
      <section className="flex flex-col gap-2">
        <h3 className="text-sm font-semibold">Trusted across industries</h3>
        <ul className="flex flex-wrap gap-2">
          {INDUSTRIES.map((industry) => (
            <li key={industry} className="rounded-md bg-background px-2.5 py-1 text-xs">
              {industry}
            </li>
          ))}
        </ul>
      </section>
      <footer className="mt-auto flex items-center justify-between text-xs text-muted-foreground">
        <span>
          Built by <span className="font-semibold text-foreground">Velmora</span>
        </span>
        <span className="flex items-center gap-3">
          <ShieldCheck aria-hidden="true" className="h-3.5 w-3.5" />
          {PLATFORMS.map((platform) => (
            <span key={platform}>{platform}</span>
          ))}
        </span>
      </footer>
    </aside>
  );
}
