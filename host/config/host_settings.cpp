/*
 * Builds the host's settings from environment variables, an INI settings file and built-in
 * defaults. It checks the file's syntax separately, so a malformed file is reported while the keys
 * it states properly still apply. SettingSource answers each lookup, environment first and then
 * the file. loadHostSettings reads every field through it and passes the page-bound values through
 * validators that drop malformed input with a logged warning. pageConfigScript then turns only the
 * page values that are set into a script that merges them into the page's run-time configuration
 * object.
 */
#include "config/host_settings.h"

#include "config/identity.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

namespace velmora::config {

namespace {

// Holds one QSettings view of the file for all lookups. A variable that is set wins over the file
// even when its value is an empty string.
class SettingSource {
 public:
  explicit SettingSource(const QString& file) : file_(file, QSettings::IniFormat) {}

  // The fallback applies only when neither source has the key; a key present with an empty value
  // yields that empty value.
  QString value(const char* environmentName, const char* key, const QString& fallback) const {
    return optionalValue(environmentName, key).value_or(fallback);
  }

  std::optional<QString> optionalValue(const char* environmentName, const char* key) const {
    if (qEnvironmentVariableIsSet(environmentName)) {
      return qEnvironmentVariable(environmentName);
    }
    const QVariant stored = file_.value(QLatin1String(key));
    if (!stored.isValid()) {
      return std::nullopt;
    }
    // A list in the file ("a, b" unquoted) comes back as a string list.
    return stored.userType() == QMetaType::QStringList ? stored.toStringList().join(u',')
                                                       : stored.toString();
  }

 private:
  QSettings file_;
};

// Chooses the desktop opener at compile time: the macOS system opener on Apple platforms,
// otherwise the freedesktop command.
QString defaultOpener() {
#ifdef __APPLE__
  return QStringLiteral("/usr/bin/open");
#else
  return QStringLiteral("xdg-open");
#endif
}

Q_LOGGING_CATEGORY(lcSettings, "velmora.settings")

// STUN addresses only: a TURN address would need credentials, and anything else is no server.
std::optional<QStringList> stunList(const std::optional<QString>& text) {
  // An absent setting stays unset so the page keeps its own defaults; a setting that is present
  // but empty gives an empty list instead.
  if (!text) {
    return std::nullopt;
  }
  // Commas and any whitespace both separate entries, and a run of them counts once; for example, "
  // stun:a:1, stuns:b:2  turn:c:3" splits into three entries, and the turn: one is dropped with a
  // warning.
  static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
  static const QRegularExpression stunAddress(QStringLiteral("^stuns?:[^\\s,]+$"));
  QStringList servers;
  for (const QString& entry : text->split(separators, Qt::SkipEmptyParts)) {
    if (stunAddress.match(entry).hasMatch()) {
      servers.append(entry);
    } else {
      // Warnings print at most 200 characters of the rejected value, so a very long setting does
      // not fill the log.
      qCWarning(lcSettings, "ignoring \"%s\" in the STUN servers: not a stun: address",
                qPrintable(entry.left(200)));
    }
  }
  return servers;
}

// Accepts the two modes regardless of case and surrounding spaces, and returns the lowercased
// form; for example, " Screenshots " becomes "screenshots". Anything else, an empty value
// included, leaves the mode unset so the host default applies.
std::optional<QString> screenCaptureMode(const std::optional<QString>& text) {
  if (!text) {
    return std::nullopt;
  }
  const QString mode = text->trimmed().toLower();
  if (mode == QLatin1String("engine") || mode == QLatin1String("screenshots")) {
    return mode;
  }
  qCWarning(lcSettings, "ignoring screen capture \"%s\": not \"engine\" or \"screenshots\"",
            qPrintable(text->left(200)));
  return std::nullopt;
}

// An http(s) origin, without a trailing slash; anything else is ignored with a warning.
std::optional<QString> mapHost(const std::optional<QString>& text) {
  if (!text) {
    return std::nullopt;
  }
  const QUrl url(text->trimmed(), QUrl::StrictMode);
  const bool origin =
      url.isValid() && !url.host().isEmpty() &&
      (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
      (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() &&
      !url.hasFragment() && url.userInfo().isEmpty();
  if (!origin) {
    qCWarning(lcSettings, "ignoring map host \"%s\": not an http or https origin",
              qPrintable(text->left(200)));
    return std::nullopt;
  }
  return url.adjusted(QUrl::RemovePath).toString();
}

// An http(s) address with the {z}, {x} and {y} places of a tile and no credentials; anything
// else is ignored with a warning.
std::optional<QString> mapTileUrl(const std::optional<QString>& text) {
  if (!text) {
    return std::nullopt;
  }
  const QString trimmed = text->trimmed();
  // The placeholders and spaces are checked on the trimmed text rather than on the parsed URL, and
  // that text itself is returned, so the braces reach the page exactly as written.
  const QUrl url(trimmed, QUrl::TolerantMode);
  const bool places = trimmed.contains(QLatin1String("{z}")) &&
                      trimmed.contains(QLatin1String("{x}")) &&
                      trimmed.contains(QLatin1String("{y}"));
  const bool address =
      url.isValid() && !url.host().isEmpty() &&
      (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
      url.userInfo().isEmpty() && !url.hasFragment() && !trimmed.contains(u' ');
  if (!places || !address) {
    qCWarning(
        lcSettings,
        "ignoring map tile address \"%s\": not an http or https address with {z}, {x} and {y}",
        qPrintable(text->left(200)));
    return std::nullopt;
  }
  return trimmed;
}

}  // namespace

// Checks only syntax, independently of QSettings, so the caller can report a bad file while
// QSettings still reads what it can. A missing file is not a problem; an unreadable one reports
// the open error.
std::optional<QString> settingsFileProblem(const QString& settingsFile) {
  QFile file(settingsFile);
  if (!file.exists()) {
    return std::nullopt;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    return QStringLiteral("it cannot be read: ") + file.errorString();
  }
  const QByteArray bytes = file.readAll();
  QStringDecoder decoder(QStringDecoder::Utf8);
  const QString text = decoder.decode(bytes);
  // Invalid UTF-8 or any NUL byte marks the file as not text; for example, a file starting with
  // the bytes 0xFF 0xFE fails decoding.
  if (decoder.hasError() || bytes.contains('\0')) {
    return QStringLiteral("it is not text");
  }
  // A section is one bracketed name on its own line, and a setting is a line starting with text
  // that contains no "=" or "[" followed by "="; so "[opener" without a closing bracket matches
  // neither and is reported.
  static const QRegularExpression section(QStringLiteral("^\\[[^\\]]+\\]$"));
  static const QRegularExpression setting(QStringLiteral("^[^=\\[]+="));
  int number = 0;
  // Lines are counted from 1, blank ones included, so the number matches an editor's, and trimming
  // also removes a trailing carriage return. Only the first bad line is reported.
  for (const QString& raw : text.split(u'\n')) {
    ++number;
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') ||
        section.match(line).hasMatch() || setting.match(line).hasMatch()) {
      continue;
    }
    return QStringLiteral("line %1 is neither a [section] nor a key=value setting").arg(number);
  }
  return std::nullopt;
}

// Only the X11 platform name selects the engine's own capture; every other name, known or not,
// gets screenshots.
QString defaultScreenCapture(const QString& platformName) {
  return platformName == QLatin1String("xcb") ? QStringLiteral("engine")
                                              : QStringLiteral("screenshots");
}

// The path is the per-user generic config folder, then a folder named by the identity constant,
// then settings.ini.
QString defaultSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
         QString::fromUtf8(identity::kIdentifier) + QStringLiteral("/settings.ini");
}

HostSettings loadHostSettings(const QString& settingsFile) {
  // An empty argument means the default location, and the same path is both checked and read.
  const QString file = settingsFile.isEmpty() ? defaultSettingsFile() : settingsFile;
  const SettingSource source(file);
  HostSettings settings;
  // The problem is only recorded and loading continues, so settings the file states correctly
  // still apply.
  if (const auto problem = settingsFileProblem(file)) {
    settings.problem = QStringLiteral(
                           "the settings file %1 is not valid (%2); settings it does "
                           "not state properly keep their defaults")
                           .arg(file, *problem);
  }
  // The client id and secret default to empty, so no credentials are built in.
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
  // The page values are read with optionalValue so that an absent setting stays distinguishable
  // from an empty one before validation.
  settings.page.stunServers =
      stunList(source.optionalValue("VELMORA_STUN_SERVERS", "calls/stun_servers"));
  settings.page.screenCapture =
      screenCaptureMode(source.optionalValue("VELMORA_SCREEN_CAPTURE", "remote/screen_capture"));
  settings.page.mapHost = mapHost(source.optionalValue("VELMORA_MAP_HOST", "maps/host"));
  settings.page.mapTileUrl = mapTileUrl(source.optionalValue("VELMORA_MAP_TILES", "maps/tile_url"));
  return settings;
}

// Only fields that are set become JSON keys, so unset ones leave whatever the page already has.
// Object.assign copies the existing configuration into a new object first and then writes these
// keys over it.
QString pageConfigScript(const PageSettings& settings) {
  QJsonObject config;
  if (settings.stunServers) {
    config.insert(QStringLiteral("stunServers"), QJsonArray::fromStringList(*settings.stunServers));
  }
  if (settings.screenCapture) {
    config.insert(QStringLiteral("screenCapture"), *settings.screenCapture);
  }
  if (settings.mapHost) {
    config.insert(QStringLiteral("mapHost"), *settings.mapHost);
  }
  if (settings.mapTileUrl) {
    config.insert(QStringLiteral("mapTileUrl"), *settings.mapTileUrl);
  }
  // When nothing is set the result is an empty string, not a script that merges an empty object.
  if (config.isEmpty()) {
    return {};
  }
  // Compact JSON keeps the script on one line. QJsonObject orders its keys alphabetically, which
  // is why screenCapture comes before stunServers in the output.
  const QString json = QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact));
  return QStringLiteral(
             "window.__VELMORA_CONFIG__ = Object.assign({}, window.__VELMORA_CONFIG__, ") +
         json + QStringLiteral(");");
}

}  // namespace velmora::config
