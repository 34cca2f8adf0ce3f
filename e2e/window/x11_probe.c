/* Test helper for the real-window suite: lists top-level X11 windows with their map state and
 * title, sends a window manager's close request (WM_DELETE_WINDOW) to one of them, and shows a
 * marker square above every window whose colour flips on command (for latency benchmarks). */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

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

/* A square at (x, y) above all windows, black at first. Each line "w" or "b" on the standard
 * input paints it white or black; once the server has drawn it, the wall-clock time in
 * milliseconds is printed on a line of its own. Ends at the end of the input. */
static int show_marker(Display* display, int x, int y, unsigned int size) {
  int screen = DefaultScreen(display);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = BlackPixel(display, screen);
  Window window =
      XCreateWindow(display, DefaultRootWindow(display), x, y, size, size, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, window);
  GC gc = XCreateGC(display, window, 0, NULL);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  char line[16];
  while (fgets(line, sizeof line, stdin) != NULL) {
    XRaiseWindow(display, window);
    XSetForeground(display, gc,
                   line[0] == 'w' ? WhitePixel(display, screen) : BlackPixel(display, screen));
    XFillRectangle(display, window, gc, 0, 0, size, size);
    XSync(display, False);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    printf("%.3f\n", (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6);
    fflush(stdout);
  }
  XFreeGC(display, gc);
  XDestroyWindow(display, window);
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
  } else if (argc == 5 && strcmp(argv[1], "marker") == 0) {
    status = show_marker(display, atoi(argv[2]), atoi(argv[3]), (unsigned int)atoi(argv[4]));
  } else {
    fprintf(stderr,
            "usage: x11_probe list | x11_probe close <window id> | x11_probe marker <x> <y> "
            "<size>\n");
  }
  XCloseDisplay(display);
  return status;
}
