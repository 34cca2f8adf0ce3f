#pragma once

#include "bridge/command.h"

namespace velmora::capture {

bridge::CommandList captureCommands();

}  // namespace velmora::capture
