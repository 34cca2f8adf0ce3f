import { FRAME_START } from '../frameProtocol';

// Waits for the page's one start message (sent by the parent, with a port), runs the frame
// runtime's text it carries, and hands the message over to it.
const BOOTSTRAP = `addEventListener('message', function start(event) {
  var data = event.data;
  if (event.source !== parent || !data || data.type !== '${FRAME_START}' || !event.ports[0]) return;
  removeEventListener('message', start);
  (0, eval)(data.runtime + '\\n//# sourceURL=velmora-plugin-frame.js');
  globalThis.__velmoraPluginFrame(data, event.ports[0]);
});`;

/** The document of every plugin frame; the plugin arrives by message, never by address. */
export const FRAME_DOCUMENT = `<!doctype html>
<html>
  <head><meta charset="utf-8" /></head>
  <body class="bg-background text-foreground">
    <div id="root"></div>
    <script>${BOOTSTRAP}</script>
  </body>
</html>`;

/** Only scripts: an opaque origin, no storage of the app, no top navigation, no pop-ups. */
export const FRAME_SANDBOX = 'allow-scripts';
