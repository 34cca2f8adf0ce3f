#include "input/input_controller.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>

namespace velmora::input {

namespace {

KeySym namedKeySym(NamedKey key) {
  switch (key) {
    case NamedKey::Alt:
      return XK_Alt_L;
    case NamedKey::Backspace:
      return XK_BackSpace;
    case NamedKey::CapsLock:
      return XK_Caps_Lock;
    case NamedKey::Control:
      return XK_Control_L;
    case NamedKey::Delete:
      return XK_Delete;
    case NamedKey::Down:
      return XK_Down;
    case NamedKey::End:
      return XK_End;
    case NamedKey::Escape:
      return XK_Escape;
    case NamedKey::F1:
      return XK_F1;
    case NamedKey::F2:
      return XK_F2;
    case NamedKey::F3:
      return XK_F3;
    case NamedKey::F4:
      return XK_F4;
    case NamedKey::F5:
      return XK_F5;
    case NamedKey::F6:
      return XK_F6;
    case NamedKey::F7:
      return XK_F7;
    case NamedKey::F8:
      return XK_F8;
    case NamedKey::F9:
      return XK_F9;
    case NamedKey::F10:
      return XK_F10;
    case NamedKey::F11:
      return XK_F11;
    case NamedKey::F12:
      return XK_F12;
    case NamedKey::Home:
      return XK_Home;
    case NamedKey::Left:
      return XK_Left;
    case NamedKey::Meta:
      return XK_Super_L;  // the Command key's counterpart on X11 desktops
    case NamedKey::PageDown:
      return XK_Next;
    case NamedKey::PageUp:
      return XK_Prior;
    case NamedKey::Return:
      return XK_Return;
    case NamedKey::Right:
      return XK_Right;
    case NamedKey::Shift:
      return XK_Shift_L;
    case NamedKey::Space:
      return XK_space;
    case NamedKey::Tab:
      return XK_Tab;
    case NamedKey::Up:
      return XK_Up;
  }
  return NoSymbol;
}

KeySym characterKeySym(char c) {
  switch (c) {
    case '\t':
      return XK_Tab;
    case '\n':
    case '\r':
      return XK_Return;
    case '\b':
      return XK_BackSpace;
    case '\x1b':
      return XK_Escape;
    case '\x7f':
      return XK_Delete;
    default:
      break;
  }
  const auto byte = static_cast<unsigned char>(c);
  // Printable ASCII keysyms are the character codes themselves.
  return byte >= 0x20 && byte < 0x7f ? static_cast<KeySym>(byte) : NoSymbol;
}

class XTestController : public InputController {
 public:
  explicit XTestController(Display* display) : display_(display) {}
  ~XTestController() override { XCloseDisplay(display_); }  // pressed keys stay pressed
  XTestController(const XTestController&) = delete;
  XTestController& operator=(const XTestController&) = delete;
  XTestController(XTestController&&) = delete;
  XTestController& operator=(XTestController&&) = delete;

  std::optional<QString> key(Key key, bool press) override {
    const KeySym sym = std::holds_alternative<NamedKey>(key) ? namedKeySym(std::get<NamedKey>(key))
                                                             : characterKeySym(std::get<char>(key));
    if (sym == NoSymbol) {
      return QStringLiteral("no key produces this character");
    }
    const KeyCode code = XKeysymToKeycode(display_, sym);
    if (code == 0) {
      return QStringLiteral("no key of the keyboard map produces %1")
          .arg(QString::fromLatin1(XKeysymToString(sym)));
    }
    return send(XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime));
  }

  // Coordinates on the default screen's root window, the area screen capture shows. On a display
  // with several X screens the pointer may be on another one, and the server moves a fake
  // motion only within the pointer's screen: it is warped onto the default screen first.
  std::optional<QString> moveTo(std::int32_t x, std::int32_t y) override {
    const Window root = DefaultRootWindow(display_);
    Window pointerRoot = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned int buttons = 0;
    if (XQueryPointer(display_, root, &pointerRoot, &child, &rootX, &rootY, &windowX, &windowY,
                      &buttons) == False) {
      XWarpPointer(display_, None, root, 0, 0, 0, 0, x, y);
    }
    return send(XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime));
  }

  std::optional<QString> button(Button button, bool press) override {
    return send(
        XTestFakeButtonEvent(display_, buttonNumber(button), press ? True : False, CurrentTime));
  }

  // Wheel lines are clicks of buttons 4/5 (up/down) and 6/7 (left/right).
  std::optional<QString> scroll(Axis axis, std::int32_t lines) override {
    const bool vertical = axis == Axis::Vertical;
    const unsigned int wheel = vertical ? (lines > 0 ? 5 : 4) : (lines > 0 ? 7 : 6);
    for (std::int32_t i = 0; i < std::abs(lines); ++i) {
      if (XTestFakeButtonEvent(display_, wheel, True, CurrentTime) == 0 ||
          XTestFakeButtonEvent(display_, wheel, False, CurrentTime) == 0) {
        return QStringLiteral("the X server refused the wheel event");
      }
    }
    return flush();
  }

 private:
  static unsigned int buttonNumber(Button button) {
    switch (button) {
      case Button::Left:
        return 1;
      case Button::Middle:
        return 2;
      case Button::Right:
        return 3;
    }
    return 1;
  }

  std::optional<QString> send(int accepted) {
    if (accepted == 0) {
      return QStringLiteral("the X server refused the event");
    }
    return flush();
  }

  std::optional<QString> flush() {
    XSync(display_, False);
    return std::nullopt;
  }

  Display* display_;
};

}  // namespace

ControllerFactory systemControllerFactory() {
  return [](QString* reason) -> std::unique_ptr<InputController> {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
      const char* name = std::getenv("DISPLAY");
      *reason = QStringLiteral("cannot open display \"%1\"")
                    .arg(QString::fromLocal8Bit(name != nullptr ? name : ""));
      return nullptr;
    }
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) == 0) {
      XCloseDisplay(display);
      *reason = QStringLiteral("the display has no XTEST extension");
      return nullptr;
    }
    return std::make_unique<XTestController>(display);
  };
}

}  // namespace velmora::input
