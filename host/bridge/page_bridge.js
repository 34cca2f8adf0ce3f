// Injected into every page before its own scripts run: the command bridge, link hand-off to the
// system opener, and the notification interface routed through the bridge.
(function () {
  'use strict';
  if (window.__VELMORA__) {
    return;
  }
  const windowLabel = __VELMORA_WINDOW_LABEL__;
  const pullLargeResults = location.protocol === 'velmora:';
  const pending = new Map();
  const queued = [];
  let host = null;
  let nextId = 1;

  // Result kinds: 0 JSON inline, 1 JSON to pull, 2 plain text to pull.
  function pullResult(token, asText) {
    return new Promise(function (resolve, reject) {
      const request = new XMLHttpRequest();
      request.open('GET', 'velmora://localhost/.bridge/result/' + token);
      request.onload = function () {
        if (request.status === 200 || request.status === 0) {
          resolve(asText ? request.responseText : JSON.parse(request.responseText));
        } else {
          reject('Failed to read command result: HTTP ' + request.status);
        }
      };
      request.onerror = function () {
        reject('Failed to read command result');
      };
      request.send();
    });
  }

  function settle(callId, ok, payload, resultKind) {
    const call = pending.get(callId);
    if (!call) {
      return;
    }
    pending.delete(callId);
    if (!ok) {
      call.reject(payload);
    } else if (resultKind === 1 || resultKind === 2) {
      pullResult(payload, resultKind === 2).then(call.resolve, call.reject);
    } else {
      call.resolve(JSON.parse(payload));
    }
  }

  function send(call) {
    host.invoke(call[0], call[1], call[2], pullLargeResults);
  }

  function invoke(command, args) {
    return new Promise(function (resolve, reject) {
      let json;
      try {
        json = JSON.stringify(args === undefined || args === null ? {} : args);
      } catch (error) {
        reject('invalid args for command `' + command + '`: ' + String(error));
        return;
      }
      const callId = nextId++;
      pending.set(callId, { resolve: resolve, reject: reject });
      const call = [callId, String(command), json];
      if (host) {
        send(call);
      } else {
        queued.push(call);
      }
    });
  }

  Object.defineProperty(window, '__VELMORA__', {
    value: Object.freeze({ invoke: invoke, windowLabel: windowLabel }),
    writable: false,
    configurable: false,
  });

  new QWebChannel(qt.webChannelTransport, function (channel) {
    host = channel.objects.velmora;
    host.settled.connect(settle);
    queued.splice(0).forEach(send);
  });

  // Links that ask for a new window (target "_blank", or Control/Shift held) go to the system's
  // default handler when their scheme is one it should handle.
  const openableSchemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) {
      return;
    }
    const path = typeof event.composedPath === 'function' ? event.composedPath() : [event.target];
    const anchor = path.find(function (node) {
      return node instanceof HTMLAnchorElement && node.hasAttribute('href');
    });
    if (!anchor) {
      return;
    }
    if (!(anchor.target === '_blank' || event.ctrlKey || event.shiftKey)) {
      return;
    }
    let url;
    try {
      url = new URL(anchor.href, location.href);
    } catch (error) {
      return;
    }
    if (openableSchemes.indexOf(url.protocol) === -1) {
      return;
    }
    event.preventDefault();
    invoke('plugin:opener|open_url', { url: url.href }).catch(function (error) {
      console.error('[Opener]', error);
    });
  });

  // Desktop notifications are asked of the shell, which refuses them; pages see a permission
  // that is never granted instead of a browser prompt.
  class ShellNotification extends EventTarget {
    constructor(title, options) {
      super();
      this.title = String(title);
      this.body = options && options.body ? String(options.body) : '';
      invoke('plugin:notification|notify', { title: this.title, body: this.body }).catch(
        function () {},
      );
    }
    close() {}
    static get permission() {
      return 'denied';
    }
    static requestPermission(callback) {
      const asked = invoke('plugin:notification|request_permission', {}).then(
        function () {
          return 'granted';
        },
        function () {
          return 'denied';
        },
      );
      if (typeof callback === 'function') {
        asked.then(callback);
      }
      return asked;
    }
  }
  window.Notification = ShellNotification;
})();
