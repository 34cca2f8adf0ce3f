#pragma once

#include "bridge/command.h"
#include "files/cache_paths.h"

namespace velmora::opener {
class Opener;
}

namespace velmora::files {

// The file commands over the given folders; opener opens files with their default application.
bridge::CommandList filesCommands(const FileLocations& locations, opener::Opener& opener,
                                  bridge::BlockingRunner blocking = {});

}  // namespace velmora::files
