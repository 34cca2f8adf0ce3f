#include "input/input_events.h"

#include "bridge/arg_reader.h"

namespace velmora::input {

using bridge::requireI32Field;
using bridge::requireStringField;

KeyEvent decodeKeyEvent(const QJsonObject& object) {
  return KeyEvent{requireStringField(object, "key"), requireStringField(object, "code"),
                  requireStringField(object, "action")};
}

MouseMoveEvent decodeMouseMoveEvent(const QJsonObject& object) {
  return MouseMoveEvent{requireI32Field(object, "x"), requireI32Field(object, "y")};
}

MouseClickEvent decodeMouseClickEvent(const QJsonObject& object) {
  return MouseClickEvent{requireStringField(object, "button"), requireStringField(object, "action"),
                         requireI32Field(object, "x"), requireI32Field(object, "y")};
}

MouseScrollEvent decodeMouseScrollEvent(const QJsonObject& object) {
  return MouseScrollEvent{requireI32Field(object, "dx"), requireI32Field(object, "dy")};
}

}  // namespace velmora::input
