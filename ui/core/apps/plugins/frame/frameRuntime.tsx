// The script that runs inside a plugin's sandboxed frame: the page hands its text to the frame
// with the plugin's bytes. It makes the interface library available as the plugin expects it
// (globalThis.React), imports the bytes and renders the default export with the plugin's props.
import * as React from 'react';
import { createRoot } from 'react-dom/client';
import type { FailureKind, FrameMessage, PageMessage, StartMessage } from '../frameProtocol';
import { createRemoteApi } from './remoteApi';

declare global {
  var __velmoraPluginFrame: ((start: StartMessage, port: MessagePort) => void) | undefined;
}

interface BoundaryProps {
  onError: (error: unknown) => void;
  children: React.ReactNode;
}

/** Hands a render failure of the plugin to the page, which shows it; the frame stays empty. */
class Boundary extends React.Component<BoundaryProps, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  override componentDidCatch(error: unknown) {
    this.props.onError(error);
  }

  override render() {
    return this.state.failed ? null : this.props.children;
  }
}

/** Runs exactly these bytes as a script module of the frame's own (opaque) origin. */
async function importBundle(bytes: ArrayBuffer): Promise<Record<string, unknown>> {
  const address = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
  try {
    return (await import(/* @vite-ignore */ address)) as Record<string, unknown>;
  } finally {
    URL.revokeObjectURL(address);
  }
}

function setTheme(dark: boolean): void {
  document.documentElement.classList.toggle('dark', dark);
  document.documentElement.style.colorScheme = dark ? 'dark' : 'light';
}

function start(message: StartMessage, port: MessagePort): void {
  (globalThis as { React?: unknown }).React = React;
  const style = document.createElement('style');
  style.textContent = message.css;
  document.head.append(style);
  setTheme(message.dark);

  const fail = (kind: FailureKind, error: unknown) => {
    const failure = error instanceof Error ? error : new Error(String(error));
    const report: FrameMessage = {
      type: 'failed',
      kind,
      message: failure.message,
      stack: failure.stack ?? '',
    };
    port.postMessage(report);
  };
  const { api, settle } = createRemoteApi(port, message.methods);
  let context = message.context;
  let render: (() => void) | undefined;
  port.onmessage = (event: MessageEvent<PageMessage>) => {
    const data = event.data;
    if (data.type === 'answer') settle(data);
    else if (data.type === 'theme') setTheme(data.dark);
    else {
      context = data.context;
      render?.();
    }
  };

  const container = document.getElementById('root') ?? document.body;
  const root = createRoot(container);
  importBundle(message.bundle).then(
    (module) => {
      const component = module.default;
      if (
        typeof component !== 'function' &&
        (typeof component !== 'object' || component === null)
      ) {
        fail('no-default-export', new Error('The plugin does not export a default component'));
        return;
      }
      const Plugin = component as React.ComponentType<Record<string, unknown>>;
      render = () => {
        root.render(
          <Boundary
            onError={(error) => {
              fail('error', error);
            }}
          >
            <Plugin api={api} appId={context.appId} org={context.org} user={context.user} />
          </Boundary>,
        );
      };
      render();
    },
    (error: unknown) => {
      fail('error', error);
    },
  );
}

globalThis.__velmoraPluginFrame = start;
