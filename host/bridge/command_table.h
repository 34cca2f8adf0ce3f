#pragma once

#include "bridge/command.h"

namespace velmora::opener {
class Opener;
}
namespace velmora::windows {
class WindowService;
}

namespace velmora::bridge {

// The platform services the commands act through; chosen by the host at start-up.
struct HostServices {
  windows::WindowService& windows;
  opener::Opener& opener;
};

// The 24 host commands and the one granted shell command, in table order.
CommandList hostCommands(HostServices& services);

}  // namespace velmora::bridge
