#pragma once

#include "bridge/command.h"

namespace velmora::opener {
class Opener;
}
namespace velmora::windows {
class WindowService;
}
namespace velmora::config {
struct HostSettings;
}

namespace velmora::bridge {

// The platform services the commands act through; chosen by the host at start-up.
struct HostServices {
  windows::WindowService& windows;
  opener::Opener& opener;
  // Endpoints, client credentials and the opener program; null: read from the environment and
  // the settings file.
  const config::HostSettings* settings = nullptr;
  // Opens files and the sign-in page and reports the opener's refusal; null: `opener`.
  opener::Opener* fileOpener = nullptr;
  // Where file copies and writes run; empty: on the calling worker.
  BlockingRunner blocking = {};
};

// The 24 host commands and the one granted shell command, in table order.
CommandList hostCommands(HostServices& services);

}  // namespace velmora::bridge
