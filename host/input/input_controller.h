#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace velmora::input {

// Keys of the key table, by their role.
enum class NamedKey {
  Alt,
  Backspace,
  CapsLock,
  Control,
  Delete,
  Down,
  End,
  Escape,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Home,
  Left,
  Meta,
  PageDown,
  PageUp,
  Return,
  Right,
  Shift,
  Space,
  Tab,
  Up,
};

// A named key, or the key that produces one ASCII character.
using Key = std::variant<NamedKey, char>;

enum class Button { Left, Middle, Right };
enum class Axis { Vertical, Horizontal };

// One use of the system's input-simulation facility. Methods return the facility's reason on
// failure. Destroying a controller never releases what it pressed.
class InputController {
 public:
  InputController() = default;
  virtual ~InputController() = default;
  InputController(const InputController&) = delete;
  InputController& operator=(const InputController&) = delete;
  InputController(InputController&&) = delete;
  InputController& operator=(InputController&&) = delete;

  virtual std::optional<QString> key(Key key, bool press) = 0;
  virtual std::optional<QString> moveTo(std::int32_t x, std::int32_t y) = 0;
  virtual std::optional<QString> button(Button button, bool press) = 0;
  // lines > 0 scrolls down (vertical) or right (horizontal); 0 sends an empty scroll.
  virtual std::optional<QString> scroll(Axis axis, std::int32_t lines) = 0;
};

// Makes a fresh controller for one call, or fills reason and returns null.
using ControllerFactory = std::function<std::unique_ptr<InputController>(QString* reason)>;

// The platform's facility: XTest on X11 displays.
ControllerFactory systemControllerFactory();

}  // namespace velmora::input
