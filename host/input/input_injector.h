#pragma once

#include "bridge/command.h"
#include "input/input_controller.h"
#include "input/input_events.h"

#include <optional>

namespace velmora::input {

// The key for a KeyEvent: the table entry of its code, else its single-byte key character.
std::optional<Key> keyFor(const KeyEvent& event);

Button buttonFor(const QString& name);

// Each call makes its own controller and injects one event.
bridge::CommandOutcome injectKey(const ControllerFactory& factory, const KeyEvent& event);
bridge::CommandOutcome injectMouseMove(const ControllerFactory& factory,
                                       const MouseMoveEvent& event);
bridge::CommandOutcome injectMouseClick(const ControllerFactory& factory,
                                        const MouseClickEvent& event);
bridge::CommandOutcome injectMouseScroll(const ControllerFactory& factory,
                                         const MouseScrollEvent& event);

}  // namespace velmora::input
