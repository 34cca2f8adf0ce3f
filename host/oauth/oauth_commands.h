/*
 * Declares the sign-in command builder, which keeps the opener by reference beyond the call.
 */
#pragma once

#include "bridge/command.h"
#include "config/host_settings.h"

namespace velmora::opener {
class Opener;
}

namespace velmora::oauth {

bridge::CommandList oauthCommands(const config::GoogleSettings& settings, opener::Opener& opener);

}  // namespace velmora::oauth
