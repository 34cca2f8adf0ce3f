/* Test helper for the real-window suite: lists top-level X11 windows with their map state and
 * title, and sends a window manager's close request (WM_DELETE_WINDOW) to one of them. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void print_title(Display* display, Window window) {
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = NULL;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data != NULL) {
    printf("%s", (const char*)data);
    XFree(data);
    return;
  }
  char* name = NULL;
  if (XFetchName(display, window, &name) && name != NULL) {
    printf("%s", name);
    XFree(name);
  }
}

static int list_windows(Display* display) {
  Window root = DefaultRootWindow(display);
  Window rootReturn = 0;
  Window parent = 0;
  Window* children = NULL;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
    return 1;
  }
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.override_redirect) {
      continue;
    }
    printf("0x%lx\t%s\t", children[i], attributes.map_state == IsViewable ? "viewable" : "hidden");
    print_title(display, children[i]);
    printf("\n");
  }
  if (children != NULL) {
    XFree(children);
  }
  return 0;
}

static int close_window(Display* display, Window window) {
  XEvent event;
  memset(&event, 0, sizeof(event));
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  return 0;
}

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "x11_probe: cannot open display\n");
    return 2;
  }
  int status = 2;
  if (argc == 2 && strcmp(argv[1], "list") == 0) {
    status = list_windows(display);
  } else if (argc == 3 && strcmp(argv[1], "close") == 0) {
    status = close_window(display, (Window)strtoul(argv[2], NULL, 0));
  } else {
    fprintf(stderr, "usage: x11_probe list | x11_probe close <window id>\n");
  }
  XCloseDisplay(display);
  return status;
}
