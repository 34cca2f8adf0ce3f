#pragma once

#include "bridge/command.h"
#include "capture/screen_source.h"

#include <memory>

namespace velmora::capture {

bridge::CommandList captureCommands(
    const std::shared_ptr<ScreenSource>& source = makeSystemScreenSource());

}  // namespace velmora::capture
