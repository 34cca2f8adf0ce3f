#pragma once

#include "bridge/command.h"
#include "files/cache_paths.h"
#include "opener/opener.h"

#include <QString>

#include <chrono>
#include <optional>
#include <stop_token>

namespace velmora::files {

// A download that receives nothing for this long fails.
inline constexpr std::chrono::milliseconds kDownloadStallLimit = std::chrono::seconds(30);

// The file commands: the attachment cache, files saved into Downloads and the plugin cache.
// Nothing outside the three folders of FileLocations is read, opened, written or removed, and a
// cached file is only ever replaced whole (written aside, then renamed into place). Downloads and
// copies end early, and fail, when stop is requested.
class FileStore {
 public:
  FileStore(FileLocations locations, opener::Opener& opener,
            std::chrono::milliseconds stallLimit = kDownloadStallLimit);

  bridge::CommandOutcome localFilePath(const QString& attachmentId, const QString& fileName) const;
  bridge::CommandOutcome downloadFile(const QString& attachmentId, const QString& fileName,
                                      const QString& downloadUrl, const QString& authToken,
                                      const std::stop_token& stop = {}) const;
  bridge::CommandOutcome openFile(const QString& path) const;
  bridge::CommandOutcome saveFileAs(const QString& sourcePath, const QString& defaultName,
                                    const std::stop_token& stop = {}) const;
  bridge::CommandOutcome saveTextToDownloads(const QString& content, const QString& filename) const;
  // Any bytes (a PDF of a printed page) under the first free name like `filename`.
  bridge::CommandOutcome saveBytesToDownloads(const QByteArray& content,
                                              const QString& filename) const;
  bridge::CommandOutcome checkPluginCache(const QString& slug, const QString& version) const;
  bridge::CommandOutcome downloadPlugin(const QString& slug, const QString& version,
                                        const QString& bundleUrl,
                                        const std::stop_token& stop = {}) const;
  bridge::CommandOutcome removePluginCache(const QString& slug,
                                           const std::optional<QString>& version) const;

 private:
  // The cached attachment path; creates its folder. Nothing when a component is unusable.
  std::optional<QString> cachedFilePath(const QString& attachmentId, const QString& fileName,
                                        QString* problem) const;
  // The absolute path, links resolved, of an existing file inside one of the three folders;
  // otherwise nothing, and problem says why.
  static std::optional<QString> resolveExisting(const QString& path, QString* problem);
  bridge::CommandOutcome saveIntoDownloads(const QString& wanted, const QString& sourcePath,
                                           const QByteArray* content,
                                           const std::stop_token& stop) const;

  FileLocations locations_;
  opener::Opener& opener_;
  std::chrono::milliseconds stallLimit_;
};

}  // namespace velmora::files
