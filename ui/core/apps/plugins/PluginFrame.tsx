import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { authStore } from '../../auth/authStore';
import { orgStore } from '../../orgs/orgStore';
import { useStoreValue } from '../../store/createStore';
import { getThemeController } from '../../theme/theme';
import { servePluginPort, type FrameFailure } from './apiChannel';
import { FRAME_DOCUMENT, FRAME_SANDBOX } from './frame/frameDocument';
import {
  FRAME_START,
  type PageMessage,
  type PluginContext,
  type StartMessage,
} from './frameProtocol';
import { frameRuntimeText, pageStyles } from './frameSource';
import type { LoadedPlugin } from './pluginLoader';

/** A plugin that failed to load in its frame or to render; shown by the error display. */
class PluginFailure extends Error {
  constructor(message: string, stack: string) {
    super(message);
    this.name = 'PluginFailure';
    this.stack = stack || `${this.name}: ${message}`;
  }
}

function reportFailure(slug: string, failure: FrameFailure): PluginFailure {
  if (failure.kind === 'no-default-export') {
    console.error(`Plugin ${slug} does not export a default component`);
  } else {
    console.error(`[Plugins] ${slug} failed in its frame:`, failure.message);
  }
  return new PluginFailure(failure.message, failure.stack);
}

function usePluginContext(appId: string): PluginContext {
  const org = useStoreValue(orgStore, (state) => state.activeOrg);
  const id = useStoreValue(authStore, (state) => state.userId);
  const username = useStoreValue(authStore, (state) => state.username);
  return useMemo(() => ({ appId, org, user: { id, username } }), [appId, org, id, username]);
}

/**
 * The plugin's sandboxed frame, sized to the tab. Once the frame's document has loaded it gets
 * the frame runtime, the checked bytes and one end of a message channel; the page keeps the
 * other end and answers the plugin's API calls there.
 */
export function PluginFrame({ plugin }: { plugin: LoadedPlugin }) {
  const context = usePluginContext(plugin.appId);
  const theme = getThemeController();
  const dark = useSyncExternalStore(theme.subscribe, theme.getResolvedTheme) === 'dark';
  const [failure, setFailure] = useState<PluginFailure | null>(null);
  const frame = useRef<HTMLIFrameElement>(null);
  const port = useRef<MessagePort | null>(null);
  const close = useRef<(() => void) | null>(null);
  const started = useRef(false);
  const latest = useRef({ context, dark });

  useEffect(() => {
    latest.current.context = context;
    port.current?.postMessage({ type: 'context', context } satisfies PageMessage);
  }, [context]);
  useEffect(() => {
    latest.current.dark = dark;
    port.current?.postMessage({ type: 'theme', dark } satisfies PageMessage);
  }, [dark]);
  useEffect(
    () => () => {
      close.current?.();
      close.current = null;
      port.current = null;
    },
    [],
  );

  if (failure !== null) throw failure;

  const onLoad = () => {
    // A second load means the plugin navigated its frame away: its document is gone.
    if (started.current) {
      close.current?.();
      port.current = null;
      return;
    }
    started.current = true;
    const target = frame.current?.contentWindow;
    frameRuntimeText().then(
      (runtime) => {
        if (!frame.current || !target) return;
        const channel = new MessageChannel();
        close.current = servePluginPort(channel.port1, plugin.api, (reported) => {
          setFailure(reportFailure(plugin.slug, reported));
        });
        port.current = channel.port1;
        const start: StartMessage = {
          type: FRAME_START,
          runtime,
          bundle: plugin.bytes,
          methods: Object.keys(plugin.api),
          context: latest.current.context,
          css: pageStyles(),
          dark: latest.current.dark,
        };
        // The frame's origin is opaque, so no origin can be named; the message goes to that
        // frame's window only.
        target.postMessage(start, '*', [channel.port2]);
      },
      (error: unknown) => {
        console.error(`[Plugins] ${plugin.slug} could not get its frame runtime:`, error);
        setFailure(new PluginFailure(`The plugin ${plugin.label} could not be started`, ''));
      },
    );
  };

  return (
    <iframe
      ref={frame}
      title={plugin.label}
      sandbox={FRAME_SANDBOX}
      srcDoc={FRAME_DOCUMENT}
      referrerPolicy="no-referrer"
      onLoad={onLoad}
      className="block min-h-0 w-full flex-1 border-0 bg-transparent"
    />
  );
}
