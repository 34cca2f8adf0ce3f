// A small truck on a moving road with "Loading" and three blinking dots. Under reduced motion the
// picture stands still.

const STYLE = `
@keyframes fleet-road { from { background-position: 0 0; } to { background-position: -24px 0; } }
@keyframes fleet-bump { 0%, 100% { transform: translateY(0); } 50% { transform: translateY(-1px); } }
@keyframes fleet-dot { 0%, 80%, 100% { opacity: 0.2; } 40% { opacity: 1; } }
.fleet-road { background-image: repeating-linear-gradient(90deg, currentColor 0 12px, transparent 12px 24px); animation: fleet-road 0.6s linear infinite; }
.fleet-truck { animation: fleet-bump 0.4s ease-in-out infinite; }
.fleet-dot { animation: fleet-dot 1.2s infinite; }
@media (prefers-reduced-motion: reduce) {
  .fleet-road, .fleet-truck, .fleet-dot { animation: none; }
  .fleet-dot { opacity: 1; }
}
`;

export function TruckLoader() {
  return (
    <div
      role="status"
      aria-label="Loading"
      className="flex flex-1 flex-col items-center justify-center gap-3 p-10 text-muted-foreground"
    >
      <style>{STYLE}</style>
      <div className="relative h-14 w-40 overflow-hidden">
        <svg
          className="fleet-truck absolute bottom-2 left-10 h-10 w-20 text-primary"
          viewBox="0 0 64 32"
          aria-hidden
        >
          <rect x="2" y="4" width="36" height="18" rx="2" fill="currentColor" />
          <path d="M40 10h12l8 8v4H40z" fill="currentColor" opacity="0.8" />
          <rect x="44" y="12" width="7" height="5" rx="1" className="fill-background" />
          <circle cx="14" cy="25" r="4" className="fill-foreground" />
          <circle cx="50" cy="25" r="4" className="fill-foreground" />
        </svg>
        <div className="fleet-road absolute bottom-0 left-0 h-0.5 w-full opacity-60" />
      </div>
      <p className="text-sm">
        Loading
        <span className="fleet-dot">.</span>
        <span className="fleet-dot [animation-delay:0.2s]">.</span>
        <span className="fleet-dot [animation-delay:0.4s]">.</span>
      </p>
    </div>
  );
}
