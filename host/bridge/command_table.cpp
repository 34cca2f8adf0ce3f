#include "bridge/command_table.h"

#include "biometric/biometric_commands.h"
#include "capture/capture_commands.h"
#include "files/files_commands.h"
#include "input/input_commands.h"
#include "location/location_commands.h"
#include "oauth/oauth_commands.h"
#include "opener/opener.h"
#include "windows/window_commands.h"

#include <iterator>

namespace velmora::bridge {

CommandList hostCommands(HostServices& services) {
  CommandList all;
  const auto append = [&all](CommandList family) {
    all.insert(all.end(), std::make_move_iterator(family.begin()),
               std::make_move_iterator(family.end()));
  };
  append(input::inputCommands());
  append(capture::captureCommands());
  append(oauth::oauthCommands());
  append(biometric::biometricCommands());
  append(files::filesCommands());
  append(windows::windowCommands(services.windows));
  append(location::locationCommands());
  all.push_back(opener::openUrlCommand(services.opener));
  return all;
}

}  // namespace velmora::bridge
