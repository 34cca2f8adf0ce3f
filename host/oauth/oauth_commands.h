#pragma once

#include "bridge/command.h"

namespace velmora::oauth {

bridge::CommandList oauthCommands();

}  // namespace velmora::oauth
