#pragma once

#include "bridge/result_store.h"
#include "config/asset_table.h"

#include <QDir>
#include <QString>
#include <QWebEngineUrlSchemeHandler>

#include <optional>

namespace velmora::config {

// Registers the app and plugin schemes; must run before the application object exists.
void registerSchemes();

// Serves the embedded interface at velmora://localhost/ and hands out pulled command results.
class AppSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  AppSchemeHandler(AssetTable assets, bridge::ResultStore& results, QObject* parent = nullptr);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  AssetTable assets_;
  bridge::ResultStore& results_;
};

// Resolves a request path inside root; nothing when it names no regular file inside it
// (dot segments, empty segments and symlinks that lead out are refused).
std::optional<QString> resolveInside(const QString& root, const QString& decodedPath);

// Serves the plugin cache folder read-only at velmora-plugins://localhost/<slug>/<version>/...
class PluginSchemeHandler : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  explicit PluginSchemeHandler(QString root, QObject* parent = nullptr);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  QString root_;
};

}  // namespace velmora::config
