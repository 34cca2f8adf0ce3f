/*
 * Builds the sign-in command for the bridge. Its argument reader ignores the call's arguments and
 * returns an invocation that runs the Google sign-in with the call's stop token.
 */
#include "oauth/oauth_commands.h"

#include "oauth/google_flow.h"

namespace velmora::oauth {

using bridge::ArgReader;
using bridge::CallContext;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList oauthCommands(const config::GoogleSettings& settings, opener::Opener& opener) {
  bridge::CommandList commands;
  // Waiting pool, because the sign-in waits on a browser and a server. settings is copied into
  // both lambdas, while opener is held by reference and must outlive the command list.
  commands.push_back({QStringLiteral("google_oauth_flow"), RunsOn::Waiting,
                      [settings, &opener](const ArgReader&) -> Invocation {
                        return [settings, &opener](const CallContext& context) {
                          return runGoogleSignIn(settings, opener,
                                                 FlowOptions{.stop = context.stop});
                        };
                      }});
  return commands;
}

}  // namespace velmora::oauth
