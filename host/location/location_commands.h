#pragma once

#include "bridge/command.h"

namespace velmora::location {

bridge::CommandList locationCommands();

}  // namespace velmora::location
