#pragma once

#include "config/asset_table.h"
#include "config/identity.h"

#include <QSize>
#include <QString>
#include <QUrl>

namespace velmora::config {

struct AppIdentity {
  QString productName = QString::fromUtf8(identity::kProductName);
  QString version = QString::fromUtf8(identity::kVersion);
  QString identifier = QString::fromUtf8(identity::kIdentifier);
  QString packageName = QString::fromUtf8(identity::kPackageName);
};

struct MainWindowConfig {
  QString label = QStringLiteral("main");
  QString page = QStringLiteral("index.html");
  QString title = QString::fromUtf8(identity::kProductName);
  QSize size{1200, 800};
  QSize minimumSize{800, 600};
};

inline constexpr const char* kAppScheme = "velmora";
inline constexpr const char* kPluginScheme = "velmora-plugins";

// Built once at start-up, read-only afterwards.
struct AppConfig {
  AppIdentity identity;
  MainWindowConfig mainWindow;
  AssetTable assets;
  QString pluginCacheDir;  // served read-only under the plugin scheme
  QUrl devServer;          // development builds only: load pages from here instead of the table
};

// The application's own origin, "velmora://localhost/".
QUrl appOrigin();

// Address of a page of the interface, relative to the origin (or the dev server when set).
QUrl pageUrl(const AppConfig& config, const QString& page);

// Throws std::runtime_error when the configuration cannot be built (no page shell embedded).
AppConfig buildAppConfig(const AssetTable& assets, QString pluginCacheDir, QUrl devServer);

}  // namespace velmora::config
