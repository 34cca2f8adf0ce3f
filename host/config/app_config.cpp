#include "config/app_config.h"

#include <stdexcept>

namespace velmora::config {

QUrl appOrigin() { return QUrl(QStringLiteral("velmora://localhost/")); }

QUrl pageUrl(const AppConfig& config, const QString& page) {
  const QUrl base = config.devServer.isValid() && !config.devServer.isEmpty()
                        ? config.devServer.resolved(QUrl(QStringLiteral("/")))
                        : appOrigin();
  return base.resolved(QUrl(page, QUrl::StrictMode));
}

AppConfig buildAppConfig(const AssetTable& assets, QString pluginCacheDir, QUrl devServer) {
  if (findAsset(assets, "/index.html") == nullptr) {
    throw std::runtime_error("the embedded interface has no /index.html");
  }
  AppConfig config;
  config.assets = assets;
  config.pluginCacheDir = std::move(pluginCacheDir);
  config.devServer = std::move(devServer);
  return config;
}

}  // namespace velmora::config
