/** White line pictograms of the built-in modules, drawn on a 512 by 512 square. */
const PICTOGRAMS = {
  monitor:
    '<rect x="136" y="150" width="240" height="160" rx="16"/><path d="M216 370h80M256 310v60"/>',
  register:
    '<rect x="146" y="226" width="220" height="136" rx="14"/><rect x="186" y="150" width="140" height="76" rx="10"/><path d="M186 274h40M246 274h40M186 314h40M246 314h40"/>',
  envelopeBadge:
    '<rect x="130" y="176" width="220" height="160" rx="16"/><path d="M130 192l110 80 110-80"/><circle cx="356" cy="170" r="36"/><path d="M350 158l8-6v40"/>',
  car: '<path d="M148 300l24-72a24 24 0 0 1 22-16h124a24 24 0 0 1 22 16l24 72v52H148z"/><circle cx="196" cy="352" r="22"/><circle cx="316" cy="352" r="22"/><path d="M148 300h216"/>',
  people:
    '<circle cx="216" cy="200" r="44"/><path d="M136 352a80 80 0 0 1 160 0"/><circle cx="320" cy="216" r="34"/><path d="M312 296a64 64 0 0 1 72 56"/>',
  sheetCurrency:
    '<path d="M176 136h112l56 56v184H176z"/><path d="M288 136v56h56"/><circle cx="312" cy="336" r="40"/><path d="M312 314v44M300 326h24"/>',
  plus: '<path d="M256 160v192M160 256h192"/>',
  documentTick:
    '<path d="M176 136h112l56 56v184H176z"/><path d="M288 136v56h56"/><path d="M216 292l32 32 56-64"/>',
  receipt:
    '<path d="M184 136h144v240l-24-16-24 16-24-16-24 16-24-16-24 16z"/><path d="M216 200h80M216 248h80M216 296h48"/>',
} as const;

export type Pictogram = keyof typeof PICTOGRAMS;

/**
 * A module logo: a rounded square with a diagonal gradient, a soft shadow in the first colour
 * at 45 % opacity and the module's pictogram in white, as a data address for an image.
 */
export function moduleLogo(from: string, to: string, pictogram: Pictogram): string {
  const id = pictogram;
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512" width="512" height="512">` +
    `<defs><linearGradient id="g-${id}" x1="0" y1="0" x2="1" y2="1">` +
    `<stop offset="0" stop-color="${from}"/><stop offset="1" stop-color="${to}"/></linearGradient>` +
    `<filter id="s-${id}" x="-20%" y="-20%" width="140%" height="140%">` +
    `<feDropShadow dx="0" dy="12" stdDeviation="16" flood-color="${from}" flood-opacity="0.45"/>` +
    `</filter></defs>` +
    `<rect x="32" y="32" width="448" height="448" rx="82" fill="url(#g-${id})" filter="url(#s-${id})"/>` +
    `<g fill="none" stroke="#fff" stroke-width="22" stroke-linecap="round" stroke-linejoin="round">` +
    `${PICTOGRAMS[pictogram]}</g></svg>`;
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}
