#include "files/cache_paths.h"

#include <QStandardPaths>

namespace velmora::files {

QString pluginCacheRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/com.velmora.desktop/plugins");
}

}  // namespace velmora::files
