#include "oauth/oauth_commands.h"

#include "bridge/command_helpers.h"

namespace velmora::oauth {

using bridge::ArgReader;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList oauthCommands() {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("google_oauth_flow"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        static_cast<void>(args);
                        return bridge::unavailable(QStringLiteral("google_oauth_flow"));
                      }});
  return commands;
}

}  // namespace velmora::oauth
