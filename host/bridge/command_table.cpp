#include "bridge/command_table.h"

#include "biometric/biometric_commands.h"
#include "capture/capture_commands.h"
#include "config/host_settings.h"
#include "files/cache_paths.h"
#include "files/files_commands.h"
#include "input/input_commands.h"
#include "location/location_commands.h"
#include "oauth/oauth_commands.h"
#include "opener/opener.h"
#include "windows/window_commands.h"

#include <iterator>
#include <optional>

namespace velmora::bridge {

CommandList hostCommands(HostServices& services) {
  std::optional<config::HostSettings> loaded;
  if (services.settings == nullptr) {
    loaded = config::loadHostSettings();
  }
  const config::HostSettings& settings = services.settings ? *services.settings : *loaded;
  opener::Opener& fileOpener = services.fileOpener ? *services.fileOpener : services.opener;

  CommandList all;
  const auto append = [&all](CommandList family) {
    all.insert(all.end(), std::make_move_iterator(family.begin()),
               std::make_move_iterator(family.end()));
  };
  append(input::inputCommands());
  append(capture::captureCommands());
  append(oauth::oauthCommands(settings.google, fileOpener));
  append(biometric::biometricCommands());
  append(files::filesCommands(files::FileLocations::system(), fileOpener, services.blocking));
  append(windows::windowCommands(services.windows));
  append(location::locationCommands(settings.location));
  all.push_back(opener::openUrlCommand(services.opener));
  return all;
}

}  // namespace velmora::bridge
