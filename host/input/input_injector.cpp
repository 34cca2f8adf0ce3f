#include "input/input_injector.h"

#include <QHash>

namespace velmora::input {

using bridge::CommandOutcome;

namespace {

const QHash<QString, NamedKey>& keyTable() {
  static const QHash<QString, NamedKey> table = {
      {QStringLiteral("AltLeft"), NamedKey::Alt},
      {QStringLiteral("AltRight"), NamedKey::Alt},
      {QStringLiteral("Backspace"), NamedKey::Backspace},
      {QStringLiteral("CapsLock"), NamedKey::CapsLock},
      {QStringLiteral("ControlLeft"), NamedKey::Control},
      {QStringLiteral("ControlRight"), NamedKey::Control},
      {QStringLiteral("Delete"), NamedKey::Delete},
      {QStringLiteral("ArrowDown"), NamedKey::Down},
      {QStringLiteral("End"), NamedKey::End},
      {QStringLiteral("Escape"), NamedKey::Escape},
      {QStringLiteral("F1"), NamedKey::F1},
      {QStringLiteral("F2"), NamedKey::F2},
      {QStringLiteral("F3"), NamedKey::F3},
      {QStringLiteral("F4"), NamedKey::F4},
      {QStringLiteral("F5"), NamedKey::F5},
      {QStringLiteral("F6"), NamedKey::F6},
      {QStringLiteral("F7"), NamedKey::F7},
      {QStringLiteral("F8"), NamedKey::F8},
      {QStringLiteral("F9"), NamedKey::F9},
      {QStringLiteral("F10"), NamedKey::F10},
      {QStringLiteral("F11"), NamedKey::F11},
      {QStringLiteral("F12"), NamedKey::F12},
      {QStringLiteral("Home"), NamedKey::Home},
      {QStringLiteral("ArrowLeft"), NamedKey::Left},
      {QStringLiteral("MetaLeft"), NamedKey::Meta},
      {QStringLiteral("MetaRight"), NamedKey::Meta},
      {QStringLiteral("PageDown"), NamedKey::PageDown},
      {QStringLiteral("PageUp"), NamedKey::PageUp},
      {QStringLiteral("Enter"), NamedKey::Return},
      {QStringLiteral("NumpadEnter"), NamedKey::Return},
      {QStringLiteral("ArrowRight"), NamedKey::Right},
      {QStringLiteral("ShiftLeft"), NamedKey::Shift},
      {QStringLiteral("ShiftRight"), NamedKey::Shift},
      {QStringLiteral("Space"), NamedKey::Space},
      {QStringLiteral("Tab"), NamedKey::Tab},
      {QStringLiteral("ArrowUp"), NamedKey::Up},
  };
  return table;
}

// "down" → true, "up" → false, anything else → nothing to do.
std::optional<bool> pressFor(const QString& action) {
  if (action == QLatin1String("down")) {
    return true;
  }
  if (action == QLatin1String("up")) {
    return false;
  }
  return std::nullopt;
}

CommandOutcome failWith(const char* phrase, const QString& reason) {
  return CommandOutcome::failure(QLatin1String(phrase) + reason);
}

// Runs one injection with a fresh controller, or fails with the reason none could be made.
template <typename Injection>
CommandOutcome withController(const ControllerFactory& factory, Injection inject) {
  QString reason;
  const auto controller = factory(&reason);
  if (controller == nullptr) {
    return failWith("Failed to create input controller: ",
                    reason.isEmpty() ? QStringLiteral("unknown error") : reason);
  }
  return inject(*controller);
}

}  // namespace

std::optional<Key> keyFor(const KeyEvent& event) {
  if (const auto it = keyTable().constFind(event.code); it != keyTable().constEnd()) {
    return it.value();
  }
  const QByteArray bytes = event.key.toUtf8();
  if (bytes.size() == 1) {
    return bytes[0];
  }
  return std::nullopt;
}

Button buttonFor(const QString& name) {
  if (name == QLatin1String("middle")) {
    return Button::Middle;
  }
  if (name == QLatin1String("right")) {
    return Button::Right;
  }
  return Button::Left;
}

CommandOutcome injectKey(const ControllerFactory& factory, const KeyEvent& event) {
  return withController(factory, [&event](InputController& controller) {
    const auto press = pressFor(event.action);
    const auto key = keyFor(event);
    if (!press || !key) {
      return CommandOutcome::success();
    }
    if (auto error = controller.key(*key, *press)) {
      return failWith("Failed to inject key: ", *error);
    }
    return CommandOutcome::success();
  });
}

CommandOutcome injectMouseMove(const ControllerFactory& factory, const MouseMoveEvent& event) {
  return withController(factory, [&event](InputController& controller) {
    if (auto error = controller.moveTo(event.x, event.y)) {
      return failWith("Failed to move mouse: ", *error);
    }
    return CommandOutcome::success();
  });
}

CommandOutcome injectMouseClick(const ControllerFactory& factory, const MouseClickEvent& event) {
  return withController(factory, [&event](InputController& controller) {
    if (auto error = controller.moveTo(event.x, event.y)) {
      return failWith("Failed to move mouse: ", *error);
    }
    const auto press = pressFor(event.action);
    if (!press) {
      return CommandOutcome::success();
    }
    if (auto error = controller.button(buttonFor(event.button), *press)) {
      return failWith(*press ? "Failed to press button: " : "Failed to release button: ", *error);
    }
    return CommandOutcome::success();
  });
}

CommandOutcome injectMouseScroll(const ControllerFactory& factory, const MouseScrollEvent& event) {
  return withController(factory, [&event](InputController& controller) {
    constexpr std::int32_t kUnitsPerLine = 40;
    // Integer division truncates toward zero: 39 → 0 lines, -80 → -2.
    if (event.dy != 0) {
      if (auto error = controller.scroll(Axis::Vertical, event.dy / kUnitsPerLine)) {
        return failWith("Failed to scroll: ", *error);
      }
    }
    if (event.dx != 0) {
      if (auto error = controller.scroll(Axis::Horizontal, event.dx / kUnitsPerLine)) {
        return failWith("Failed to scroll: ", *error);
      }
    }
    return CommandOutcome::success();
  });
}

}  // namespace velmora::input
