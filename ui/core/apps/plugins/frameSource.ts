// The frame runtime is built as a script of its own that carries its own copy of the interface
// library; Vite's worker build is what emits such a self-contained script, hence the suffix.
import runtimeAddress from './frame/frameRuntime?worker&url';
import { readBytes } from './pluginRuntime';

let runtime: Promise<string> | undefined;

/** The frame runtime's text, read once from the app's own origin. */
export function frameRuntimeText(): Promise<string> {
  if (runtime === undefined) {
    const reading = readBytes(runtimeAddress).then((bytes) => new TextDecoder().decode(bytes));
    runtime = reading;
    // A failed read is tried again the next time a plugin opens.
    reading.catch(() => {
      if (runtime === reading) runtime = undefined;
    });
  }
  return runtime;
}

/** The app's own style sheets as text; sheets the page may not read (other origins) are left out. */
export function pageStyles(doc: Document = document): string {
  const texts: string[] = [];
  for (const sheet of Array.from(doc.styleSheets)) {
    try {
      texts.push(Array.from(sheet.cssRules, (rule) => rule.cssText).join('\n'));
    } catch {
      // A sheet of another origin (the web font's) cannot be read; the frame goes without it.
    }
  }
  return texts.join('\n');
}
