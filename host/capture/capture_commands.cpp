#include "capture/capture_commands.h"

namespace velmora::capture {

using bridge::ArgReader;
using bridge::CallContext;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList captureCommands(const std::shared_ptr<ScreenSource>& source) {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("capture_screen_frame"), RunsOn::Worker,
                      [source](const ArgReader&) -> Invocation {
                        return [source](const CallContext&) { return source->captureFrame(); };
                      }});
  commands.push_back(
      {QStringLiteral("get_screen_size"), RunsOn::Worker, [source](const ArgReader&) -> Invocation {
         return [source](const CallContext&) { return source->screenSize(); };
       }});
  return commands;
}

}  // namespace velmora::capture
