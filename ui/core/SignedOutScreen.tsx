import logoUrl from './assets/velmora-logo.svg';
import { ThemeButtons } from './theme/ThemeButtons';

/** What a window shows while no one is signed in to it. */
export function SignedOutScreen() {
  return (
    <main className="flex h-full flex-col items-center justify-center gap-8 bg-background p-6 text-foreground">
      <div className="flex flex-col items-center gap-3 text-center">
        <img src={logoUrl} alt="" width={72} height={72} className="h-[72px] w-[72px]" />
        <h1 className="text-3xl font-semibold tracking-tight">Velmora</h1>
        <p className="text-sm text-muted-foreground">Enterprise Communication</p>
      </div>
      <ThemeButtons showLabels />
    </main>
  );
}
