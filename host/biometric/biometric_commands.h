#pragma once

#include "bridge/command.h"

namespace velmora::biometric {

bridge::CommandList biometricCommands();

}  // namespace velmora::biometric
