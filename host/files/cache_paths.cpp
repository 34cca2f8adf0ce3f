/*
 * Derives the folders the file commands use from the platform's standard locations. The attachment
 * cache and Downloads fall back to "." when Qt names no writable location. FileLocations::system
 * instead leaves the plugin root empty when no data folder is known, and the plugin commands then
 * refuse to run.
 */
#include "files/cache_paths.h"

#include "config/identity.h"

#include <QStandardPaths>

namespace velmora::files {

namespace {

QString locationOrDot(QStandardPaths::StandardLocation location) {
  const QString path = QStandardPaths::writableLocation(location);
  return path.isEmpty() ? QStringLiteral(".") : path;
}

}  // namespace

QString pluginCacheRoot() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
         QString::fromUtf8(config::identity::kIdentifier) + QStringLiteral("/plugins");
}

QString attachmentCacheRoot() {
  return locationOrDot(QStandardPaths::GenericCacheLocation) + QStringLiteral("/velmora/files");
}

QString downloadsFolder() { return locationOrDot(QStandardPaths::DownloadLocation); }

FileLocations FileLocations::system() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return {attachmentCacheRoot(), data.isEmpty() ? QString() : pluginCacheRoot(), downloadsFolder()};
}

}  // namespace velmora::files
