#pragma once

namespace velmora::app {

// Registers the host's built-in resources (bridge script, fallback icon). The host is a static
// library, whose resource initialiser the linker would otherwise drop.
void ensureResources();

}  // namespace velmora::app
