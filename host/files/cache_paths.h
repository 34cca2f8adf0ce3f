#pragma once

#include <QString>

namespace velmora::files {

// "<XDG data>/com.velmora.desktop/plugins": plugin bundles by slug and version.
QString pluginCacheRoot();

}  // namespace velmora::files
