#pragma once

#include "bridge/command.h"

namespace velmora {

struct RunOptions {
  // Commands added beside the host's own table (benchmark and test hosts only).
  bridge::CommandList extraCommands;
};

// Starts the desktop host and returns its exit status once the user quits.
int run(int argc, char** argv, RunOptions options = {});

}  // namespace velmora
