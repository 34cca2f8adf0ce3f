#include "config/host_settings.h"

#include <QSettings>
#include <QStandardPaths>

namespace velmora::config {

namespace {

class SettingSource {
 public:
  explicit SettingSource(const QString& file) : file_(file, QSettings::IniFormat) {}

  QString value(const char* environmentName, const char* key, const QString& fallback) const {
    if (qEnvironmentVariableIsSet(environmentName)) {
      return qEnvironmentVariable(environmentName);
    }
    return file_.value(QLatin1String(key), fallback).toString();
  }

 private:
  QSettings file_;
};

QString defaultOpener() {
#ifdef __APPLE__
  return QStringLiteral("/usr/bin/open");
#else
  return QStringLiteral("xdg-open");
#endif
}

}  // namespace

QString defaultSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/com.velmora.desktop/settings.ini");
}

HostSettings loadHostSettings(const QString& settingsFile) {
  const SettingSource source(settingsFile.isEmpty() ? defaultSettingsFile() : settingsFile);
  HostSettings settings;
  settings.google.clientId = source.value("VELMORA_GOOGLE_CLIENT_ID", "google/client_id", {});
  settings.google.clientSecret =
      source.value("VELMORA_GOOGLE_CLIENT_SECRET", "google/client_secret", {});
  settings.google.authUrl =
      source.value("VELMORA_GOOGLE_AUTH_URL", "google/auth_url",
                   QStringLiteral("https://accounts.google.com/o/oauth2/auth"));
  settings.google.tokenUrl = source.value("VELMORA_GOOGLE_TOKEN_URL", "google/token_url",
                                          QStringLiteral("https://oauth2.googleapis.com/token"));
  settings.google.userInfoUrl =
      source.value("VELMORA_GOOGLE_USERINFO_URL", "google/userinfo_url",
                   QStringLiteral("https://www.googleapis.com/oauth2/v2/userinfo"));
  settings.location.primaryUrl =
      source.value("VELMORA_LOCATION_PRIMARY_URL", "location/primary_url",
                   QStringLiteral("http://ip-api.com/json/?fields=lat,lon,status"));
  settings.location.secondaryUrl =
      source.value("VELMORA_LOCATION_SECONDARY_URL", "location/secondary_url",
                   QStringLiteral("https://ipinfo.io/json"));
  settings.openerProgram = source.value("VELMORA_OPENER", "opener/program", defaultOpener());
  return settings;
}

}  // namespace velmora::config
