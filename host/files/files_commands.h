#pragma once

#include "bridge/command.h"
#include "files/cache_paths.h"
#include "files/file_store.h"

#include <chrono>

namespace velmora::opener {
class Opener;
}

namespace velmora::files {

// The file commands over the given folders; opener opens files with their default application.
// A download that receives nothing for stallLimit fails.
bridge::CommandList filesCommands(const FileLocations& locations, opener::Opener& opener,
                                  bridge::BlockingRunner blocking = {},
                                  std::chrono::milliseconds stallLimit = kDownloadStallLimit);

}  // namespace velmora::files
