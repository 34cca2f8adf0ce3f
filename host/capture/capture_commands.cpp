#include "capture/capture_commands.h"

#include "bridge/command_helpers.h"

namespace velmora::capture {

using bridge::ArgReader;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList captureCommands() {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("capture_screen_frame"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        static_cast<void>(args);
                        return bridge::unavailable(QStringLiteral("capture_screen_frame"));
                      }});
  commands.push_back({QStringLiteral("get_screen_size"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        static_cast<void>(args);
                        return bridge::unavailable(QStringLiteral("get_screen_size"));
                      }});
  return commands;
}

}  // namespace velmora::capture
