#pragma once

#include <QString>

namespace velmora::files {

// "<XDG data>/com.velmora.desktop/plugins": plugin bundles by slug and version.
QString pluginCacheRoot();

// "<XDG cache>/velmora/files": downloaded attachments by attachment id and file name.
QString attachmentCacheRoot();

// The user's Downloads folder ("." when the desktop names none).
QString downloadsFolder();

// The three folders the file commands may touch.
struct FileLocations {
  QString attachmentRoot;
  QString pluginRoot;  // empty when the data folder is unknown
  QString downloads;

  static FileLocations system();
};

}  // namespace velmora::files
