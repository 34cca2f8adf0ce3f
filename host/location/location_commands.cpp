#include "location/location_commands.h"

#include "bridge/command_helpers.h"

namespace velmora::location {

using bridge::ArgReader;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList locationCommands() {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("get_location"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        static_cast<void>(args);
                        return bridge::unavailable(QStringLiteral("get_location"));
                      }});
  return commands;
}

}  // namespace velmora::location
