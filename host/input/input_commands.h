#pragma once

#include "bridge/command.h"
#include "input/input_controller.h"

namespace velmora::input {

// The four input commands, injecting through controllers made by factory.
bridge::CommandList inputCommands(const ControllerFactory& factory = systemControllerFactory());

}  // namespace velmora::input
