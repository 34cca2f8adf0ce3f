#pragma once

#include "bridge/command.h"

namespace velmora::input {

bridge::CommandList inputCommands();

}  // namespace velmora::input
