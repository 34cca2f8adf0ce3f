/*
 * Serves two custom URL schemes to the web engine. The app scheme answers from the embedded asset
 * table and from a store of pending command results; the plugin scheme reads files from a plugin
 * cache folder on disk. Both schemes are registered with host syntax as secure, CORS-enabled
 * schemes. Each handler accepts only GET and replies through a read-only buffer owned by the job.
 */
#include "config/scheme_handlers.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

Q_LOGGING_CATEGORY(lcSchemes, "velmora.schemes")

namespace velmora::config {

namespace {

// Requests under this prefix carry a result id after it; every other path is treated as an asset
// path.
constexpr QLatin1String kResultPrefix("/.bridge/result/");

void replyWith(QWebEngineUrlRequestJob* job, const QByteArray& mediaType, const QByteArray& body) {
  // The buffer is parented to the job, so it is deleted together with the job.
  auto* buffer = new QBuffer(job);
  buffer->setData(body);
  buffer->open(QIODevice::ReadOnly);
  job->reply(mediaType, buffer);
}

void registerScheme(const char* name) {
  QWebEngineUrlScheme scheme(name);
  // With host syntax, the URL carries a host such as localhost before the path.
  // ContentSecurityPolicyIgnored makes loads from this scheme bypass the page's
  // Content-Security-Policy checks.
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled |
                  QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
  QWebEngineUrlScheme::registerScheme(scheme);
}

}  // namespace

void registerSchemes() {
  registerScheme("velmora");
  registerScheme("velmora-plugins");
}

AppSchemeHandler::AppSchemeHandler(AssetTable assets, bridge::ResultStore& results, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), assets_(assets), results_(results) {}

void AppSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QString path = job->requestUrl().path(QUrl::FullyEncoded);
  // The path stays percent-encoded here, so the id after the prefix is passed on exactly as it
  // appears in the URL.
  if (path.startsWith(kResultPrefix)) {
    auto payload = results_.take(path.mid(kResultPrefix.size()));
    if (!payload) {
      job->fail(QWebEngineUrlRequestJob::UrlNotFound);
      return;
    }
    replyWith(job, "text/plain;charset=utf-8", *payload);
    return;
  }
  // Asset keys are decoded paths, so for example "/a%20b.js" is looked up as "/a b.js".
  const QByteArray decoded = QUrl::fromPercentEncoding(path.toUtf8()).toUtf8();
  auto asset = lookupAsset(
      assets_, std::string_view(decoded.constData(), static_cast<std::size_t>(decoded.size())));
  if (!asset) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // lookupAsset already falls back to the shell, so reaching the failure above means even
  // /index.html was missing or corrupt.
  replyWith(job, asset->mediaType, asset->body);
}

// Rejects bad segments by syntax before touching the disk, then compares canonical paths, which
// resolve symlinks, so a link inside the root that points outside it is refused. Appending "/" to
// the root keeps a sibling such as "plugins-old" from passing as inside "plugins".
std::optional<QString> resolveInside(const QString& root, const QString& decodedPath) {
  const QStringList segments = decodedPath.split(QLatin1Char('/'));
  // The path starts with "/", so the first segment is empty; every other must be a plain name.
  if (segments.size() < 2 || !segments.front().isEmpty()) {
    return std::nullopt;
  }
  for (qsizetype i = 1; i < segments.size(); ++i) {
    const QString& segment = segments[i];
    if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String("..") ||
        segment.contains(QLatin1Char('\\')) || segment.contains(QChar(0))) {
      return std::nullopt;
    }
  }
  // A root that does not exist has no canonical path, so nothing resolves.
  const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
  if (canonicalRoot.isEmpty()) {
    return std::nullopt;
  }
  const QFileInfo target(canonicalRoot + decodedPath);
  const QString canonicalTarget = target.canonicalFilePath();
  if (canonicalTarget.isEmpty() || !canonicalTarget.startsWith(canonicalRoot + QLatin1Char('/')) ||
      !QFileInfo(canonicalTarget).isFile()) {
    return std::nullopt;
  }
  return canonicalTarget;
}

PluginSchemeHandler::PluginSchemeHandler(QString root, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), root_(std::move(root)) {}

void PluginSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  if (job->requestMethod() != "GET") {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  const QUrl url = job->requestUrl();
  const auto file = resolveInside(root_, url.path(QUrl::FullyDecoded));
  if (!file) {
    // The logged URL has its query removed.
    qCWarning(lcSchemes) << "Refused plugin cache request outside the cache:"
                         << url.toString(QUrl::RemoveQuery);
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  QFile source(*file);
  if (!source.open(QIODevice::ReadOnly)) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // Files ending in .js always get text/javascript; other types come from the MIME database lookup
  // for the file.
  const QByteArray mediaType = file->endsWith(QLatin1String(".js"))
                                   ? QByteArray("text/javascript")
                                   : QMimeDatabase().mimeTypeForFile(*file).name().toUtf8();
  replyWith(job, mediaType, source.readAll());
}

}  // namespace velmora::config
