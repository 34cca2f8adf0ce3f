#include "biometric/biometric_commands.h"

#include "bridge/command_helpers.h"

namespace velmora::biometric {

using bridge::ArgReader;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList biometricCommands() {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("is_biometric_available"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        static_cast<void>(args);
                        return bridge::unavailable(QStringLiteral("is_biometric_available"));
                      }});
  commands.push_back({QStringLiteral("is_biometric_enabled"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        static_cast<void>(args);
                        return bridge::unavailable(QStringLiteral("is_biometric_enabled"));
                      }});
  commands.push_back({QStringLiteral("enable_biometric"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("token");
                        args.string("userId");
                        args.string("username");
                        return bridge::unavailable(QStringLiteral("enable_biometric"));
                      }});
  commands.push_back({QStringLiteral("disable_biometric"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        static_cast<void>(args);
                        return bridge::unavailable(QStringLiteral("disable_biometric"));
                      }});
  commands.push_back({QStringLiteral("authenticate_biometric"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        static_cast<void>(args);
                        return bridge::unavailable(QStringLiteral("authenticate_biometric"));
                      }});
  return commands;
}

}  // namespace velmora::biometric
