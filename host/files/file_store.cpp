/*
 * Implements the file commands over the folders of FileLocations: the attachment cache, saves into
 * Downloads, opening files, and plugin bundles. Each id, name, slug and version must pass
 * componentProblem before it is joined into a path. Downloads go through httpFetch with the
 * store's stall limit and the caller's stop token. The body is written through replaceWhole, so a
 * cached file changes in one rename. Saves into Downloads go through saveIntoDownloads, which
 * claims an unused numbered name instead of overwriting.
 */
#include "files/file_store.h"

#include "files/http_fetch.h"
#include "files/path_rules.h"
#include "runtime/stoppable_wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace velmora::files {

using bridge::CommandOutcome;

namespace {

// Caps the numbered names tried for one save. Once names 0 through 99999 are all taken, the save
// fails instead of searching further.
constexpr int kMaxNumberedNames = 100000;

CommandOutcome fail(const char* phrase, const QString& reason) {
  return CommandOutcome::failure(QLatin1String(phrase) + reason);
}

bool exists(const QString& path) { return QFileInfo::exists(path); }

// Writes bytes to path through a sibling temporary file that is renamed into place, so a
// reader never sees half a file and a failed write leaves the old file (or none) behind.
std::optional<QString> replaceWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return file.errorString();
  }
  // A short write cancels the save file, so the temporary file is discarded and the target stays
  // as it was. The reason is read before cancelWriting runs.
  if (file.write(bytes) != bytes.size()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return reason;
  }
  if (!file.commit()) {
    return file.errorString();
  }
  return std::nullopt;
}

std::optional<QString> firstProblem(std::initializer_list<const QString*> names) {
  for (const QString* name : names) {
    if (auto problem = componentProblem(*name)) {
      return problem;
    }
  }
  return std::nullopt;
}

}  // namespace

FileStore::FileStore(FileLocations locations, opener::Opener& opener,
                     std::chrono::milliseconds stallLimit)
    : locations_(std::move(locations)), opener_(opener), stallLimit_(stallLimit) {}

std::optional<QString> FileStore::cachedFilePath(const QString& attachmentId,
                                                 const QString& fileName, QString* problem) const {
  // Both parts must pass componentProblem before they are joined. The first failure's reason goes
  // to problem.
  if (auto reason = firstProblem({&attachmentId, &fileName})) {
    *problem = *reason;
    return std::nullopt;
  }
  const QString folder = locations_.attachmentRoot + u'/' + attachmentId;
  QDir().mkpath(folder);  // errors surface when the file is used
  return folder + u'/' + fileName;
}

CommandOutcome FileStore::localFilePath(const QString& attachmentId,
                                        const QString& fileName) const {
  QString problem;
  const auto path = cachedFilePath(attachmentId, fileName, &problem);
  // An unusable component and a file that is not yet cached both answer success with no value, so
  // the caller sees "not cached" rather than an error.
  if (path && exists(*path)) {
    return CommandOutcome::success(*path);
  }
  return CommandOutcome::success();
}

CommandOutcome FileStore::downloadFile(const QString& attachmentId, const QString& fileName,
                                       const QString& downloadUrl, const QString& authToken,
                                       const std::stop_token& stop) const {
  QString problem;
  const auto path = cachedFilePath(attachmentId, fileName, &problem);
  if (!path) {
    return fail("Download failed: ", problem);
  }
  // A file already in the cache is returned without fetching, so this method does not refresh it
  // from the URL.
  if (exists(*path)) {
    return CommandOutcome::success(*path);
  }
  net::HttpRequest request;
  request.url = downloadUrl;
  request.headers.append({"Authorization", "Bearer " + authToken.toUtf8()});
  request.stallLimit = stallLimit_;
  request.stop = stop;
  const net::HttpResponse response = net::httpFetch(request);
  // The checks run in this order: not sent at all, then a non-success status, then a body that
  // failed to arrive. Only a fully read success body is saved.
  if (response.outcome == net::HttpResponse::Outcome::NotSent) {
    return fail("Download failed: ", response.error);
  }
  if (!response.isSuccess()) {
    return fail("Download failed: HTTP ", response.statusText());
  }
  if (response.outcome == net::HttpResponse::Outcome::BodyFailed) {
    return fail("Failed to read response: ", response.error);
  }
  if (auto error = replaceWhole(*path, response.body)) {
    return fail("Failed to save file: ", *error);
  }
  return CommandOutcome::success(*path);
}

// The absolute, link-free path of an existing file; relative names never reach the opener, so
// nothing it is given can read as one of its options.
std::optional<QString> FileStore::resolveExisting(const QString& path, QString* problem) {
  // canonicalFilePath is empty when the file does not exist. Otherwise it resolves links and any .
  // or .. parts.
  const QString resolved = QFileInfo(path).canonicalFilePath();
  // The absolute check applies to the path as given, so a relative name is refused even when it
  // names an existing file.
  if (resolved.isEmpty() || !QFileInfo(path).isAbsolute()) {
    *problem = QStringLiteral("no such file: ") + path.left(300);
    return std::nullopt;
  }
  return resolved;
}

CommandOutcome FileStore::openFile(const QString& path) const {
  // Web addresses (documentation, links in mail) go to the browser as they are.
  const QUrl address(path, QUrl::StrictMode);
  const bool webAddress = address.isValid() && (address.scheme() == QLatin1String("http") ||
                                                address.scheme() == QLatin1String("https"));
  QString problem;
  // Web addresses skip resolveExisting. Anything else must be an existing file given by absolute
  // path, and the opener receives its canonical form.
  const auto target = webAddress ? std::optional<QString>(path) : resolveExisting(path, &problem);
  if (!target) {
    return fail("Failed to open file: ", problem);
  }
  if (auto error = opener_.open(*target)) {
    return fail("Failed to open file: ", *error);
  }
  return CommandOutcome::success();
}

CommandOutcome FileStore::saveFileAs(const QString& sourcePath, const QString& defaultName,
                                     const std::stop_token& stop) const {
  // defaultName is checked before the source is resolved, so a bad name is reported before
  // anything on disk is touched.
  if (auto problem = componentProblem(defaultName)) {
    return fail("Failed to save file: ", *problem);
  }
  QString problem;
  const auto source = resolveExisting(sourcePath, &problem);
  if (!source) {
    return fail("Failed to save file: ", problem);
  }
  // A null content pointer tells saveIntoDownloads to copy from the resolved source in chunks,
  // checking stop between them.
  return saveIntoDownloads(defaultName, *source, nullptr, stop);
}

CommandOutcome FileStore::saveTextToDownloads(const QString& content,
                                              const QString& filename) const {
  const QByteArray bytes = content.toUtf8();
  return saveIntoDownloads(filename, {}, &bytes, {});
}

CommandOutcome FileStore::saveBytesToDownloads(const QByteArray& content,
                                               const QString& filename) const {
  return saveIntoDownloads(filename, {}, &content, {});
}

// Creates the first free numbered name with O_CREAT | O_EXCL and writes into it. Taking a name
// is one atomic step of the file system, so two saves never pick the same name and an existing
// file is never opened, let alone overwritten; unlike a hard link this works on every file
// system Downloads may live on (FAT, exFAT, network shares). A write that fails, or is stopped,
// removes the partly written file again.
CommandOutcome FileStore::saveIntoDownloads(const QString& wanted, const QString& sourcePath,
                                            const QByteArray* content,
                                            const std::stop_token& stop) const {
  if (auto problem = componentProblem(wanted)) {
    return fail("Failed to save file: ", *problem);
  }
  QFile source(sourcePath);
  // The source is opened only when copying. For content held in memory, sourcePath is empty and
  // never opened.
  if (content == nullptr && !source.open(QIODevice::ReadOnly)) {
    return fail("Failed to save file: ", source.errorString());
  }
  QDir().mkpath(locations_.downloads);
  QString target;
  int fd = -1;
  // Names are tried for n = 0, 1, 2 and so on until open succeeds. With n = 0 and n = 1 already
  // taken, the third try creates numberedName(wanted, 2).
  for (int n = 0; n < kMaxNumberedNames && fd < 0; ++n) {
    target = locations_.downloads + u'/' + numberedName(wanted, n);
    fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                0644);
    // Only EEXIST moves on to the next number. Any other errno, such as a missing or read-only
    // folder, ends the save at once.
    if (fd < 0 && errno != EEXIST) {
      return fail("Failed to save file: ", QString::fromLocal8Bit(std::strerror(errno)));
    }
  }
  if (fd < 0) {
    return fail("Failed to save file: ", QStringLiteral("no free name for ") + wanted);
  }
  QFile file;
  // The QFile takes over the descriptor and closes it, so both abandon and the close below release
  // it.
  file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
  // The file is closed before it is removed, so the partly written file is deleted and the reason
  // is still reported.
  const auto abandon = [&file, &target](const QString& reason) {
    file.close();
    QFile::remove(target);
    return fail("Failed to save file: ", reason);
  };
  if (content != nullptr) {
    if (file.write(*content) != content->size()) {
      return abandon(file.errorString());
    }
  } else {
    // Copying in 1 MiB chunks bounds memory for large files and lets a stop request be seen
    // between chunks.
    constexpr qint64 kChunk = 1 << 20;
    while (!source.atEnd()) {
      if (stop.stop_requested()) {
        return abandon(runtime::quittingText());
      }
      const QByteArray chunk = source.read(kChunk);
      // An empty chunk by itself is not an error. Only an empty chunk with a device error set
      // aborts the copy.
      if (chunk.isEmpty() && source.error() != QFileDevice::NoError) {
        return abandon(source.errorString());
      }
      if (file.write(chunk) != chunk.size()) {
        return abandon(file.errorString());
      }
    }
  }
  // Flush and close are checked separately because a write error may only appear when buffered
  // data is handed on. A failure at either step removes the file.
  if (!file.flush()) {
    return abandon(file.errorString());
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    return abandon(file.errorString());
  }
  return CommandOutcome::success(target);
}

CommandOutcome FileStore::checkPluginCache(const QString& slug, const QString& version) const {
  if (locations_.pluginRoot.isEmpty()) {
    return fail("Failed to get app data dir: ", QStringLiteral("no data folder is known"));
  }
  // An unusable slug or version answers "not cached", meaning success without a value, rather than
  // an error.
  if (firstProblem({&slug, &version})) {
    return CommandOutcome::success();
  }
  const QString bundle =
      locations_.pluginRoot + u'/' + slug + u'/' + version + QStringLiteral("/bundle.js");
  return exists(bundle) ? CommandOutcome::success(bundle) : CommandOutcome::success();
}

CommandOutcome FileStore::downloadPlugin(const QString& slug, const QString& version,
                                         const QString& bundleUrl,
                                         const std::stop_token& stop) const {
  if (locations_.pluginRoot.isEmpty()) {
    return fail("Failed to get app data dir: ", QStringLiteral("no data folder is known"));
  }
  if (auto problem = firstProblem({&slug, &version})) {
    return fail("Failed to get app data dir: ", *problem);
  }
  const QString folder = locations_.pluginRoot + u'/' + slug + u'/' + version;
  std::error_code created;
  // create_directories reports no error when the folder already exists, so downloading a version
  // again rewrites its bundle.js.
  std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), created);
  if (created) {
    return fail("Failed to create plugin dir: ", QString::fromStdString(created.message()));
  }
  net::HttpRequest request;
  request.url = bundleUrl;
  // Unlike an attachment download, this request carries no Authorization header.
  request.stallLimit = stallLimit_;
  request.stop = stop;
  const net::HttpResponse response = net::httpFetch(request);
  if (response.outcome == net::HttpResponse::Outcome::NotSent) {
    return fail("Failed to download plugin: ", response.error);
  }
  if (!response.isSuccess()) {
    return fail("Download failed with status: ", response.statusText());
  }
  if (response.outcome == net::HttpResponse::Outcome::BodyFailed) {
    return fail("Failed to read response: ", response.error);
  }
  const QString bundle = folder + QStringLiteral("/bundle.js");
  if (auto error = replaceWhole(bundle, response.body)) {
    return fail("Failed to write bundle: ", *error);
  }
  return CommandOutcome::success(bundle);
}

CommandOutcome FileStore::removePluginCache(const QString& slug,
                                            const std::optional<QString>& version) const {
  if (locations_.pluginRoot.isEmpty()) {
    return fail("Failed to get app data dir: ", QStringLiteral("no data folder is known"));
  }
  if (auto problem = componentProblem(slug)) {
    return fail("Failed to get app data dir: ", *problem);
  }
  if (version) {
    if (auto problem = componentProblem(*version)) {
      return fail("Failed to get app data dir: ", *problem);
    }
  }
  QString target = locations_.pluginRoot + u'/' + slug;
  if (version) {
    target += u'/' + *version;
  }
  // symlink_status looks at the entry itself, so a link at the target counts as present and is
  // removed as a link. A missing target answers success.
  const std::filesystem::path targetPath(QFile::encodeName(target).toStdString());
  std::error_code error;
  if (std::filesystem::symlink_status(targetPath, error).type() ==
      std::filesystem::file_type::not_found) {
    return CommandOutcome::success();
  }
  // Without a version, the whole slug folder is removed, including every cached version in it.
  std::filesystem::remove_all(targetPath, error);
  if (error) {
    return fail("Failed to remove cache: ", QString::fromStdString(error.message()));
  }
  return CommandOutcome::success();
}

}  // namespace velmora::files
