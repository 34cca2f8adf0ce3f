#pragma once

#include "bridge/command.h"

namespace velmora::files {

bridge::CommandList filesCommands();

}  // namespace velmora::files
