#pragma once

#include <QJsonObject>
#include <QString>

#include <cstdint>

namespace velmora::input {

struct KeyEvent {
  QString key;
  QString code;
  QString action;
};

struct MouseMoveEvent {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct MouseClickEvent {
  QString button;
  QString action;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct MouseScrollEvent {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
};

// Record decoders; fields the record does not declare (such as `modifiers`) are ignored.
KeyEvent decodeKeyEvent(const QJsonObject& object);
MouseMoveEvent decodeMouseMoveEvent(const QJsonObject& object);
MouseClickEvent decodeMouseClickEvent(const QJsonObject& object);
MouseScrollEvent decodeMouseScrollEvent(const QJsonObject& object);

}  // namespace velmora::input
