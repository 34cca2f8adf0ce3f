#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora::config {

// Google OAuth client of the installed-application kind and Google's endpoints. The client
// secret is only ever sent to the token endpoint; never log it or hand it to a page.
struct GoogleSettings {
  QString clientId;
  QString clientSecret;
  QString authUrl;
  QString tokenUrl;
  QString userInfoUrl;
};

// The two IP-geolocation lookups, tried in this order.
struct LocationSettings {
  QString primaryUrl;
  QString secondaryUrl;
};

// What the page reads from its run-time configuration.
struct PageSettings {
  // STUN addresses of calls and remote sessions; unset keeps the page's defaults, an empty list
  // leaves host candidates only (for peers on one machine, as in tests).
  std::optional<QStringList> stunServers;
  // How a shared screen is taken: "engine" (the web view captures the display itself) or
  // "screenshots" (host screenshots painted onto a canvas); unset leaves the choice to the host
  // (see defaultScreenCapture).
  std::optional<QString> screenCapture;
  // Origin of the map service (embedded maps, directions); unset keeps the page's default.
  std::optional<QString> mapHost;
  // Address of the map tiles ("https://host/{z}/{x}/{y}.png"); unset keeps the page's default.
  std::optional<QString> mapTileUrl;
};

struct HostSettings {
  GoogleSettings google;
  LocationSettings location;
  PageSettings page;
  // Program that opens files and addresses with the desktop's default application.
  QString openerProgram;
  // Why the settings file could not be read as a whole; what it sets properly still applies.
  std::optional<QString> problem;
};

// Environment variables override the settings file, which overrides the built-in defaults:
//   VELMORA_GOOGLE_CLIENT_ID        google/client_id
//   VELMORA_GOOGLE_CLIENT_SECRET    google/client_secret
//   VELMORA_GOOGLE_AUTH_URL         google/auth_url
//   VELMORA_GOOGLE_TOKEN_URL        google/token_url
//   VELMORA_GOOGLE_USERINFO_URL     google/userinfo_url
//   VELMORA_LOCATION_PRIMARY_URL    location/primary_url
//   VELMORA_LOCATION_SECONDARY_URL  location/secondary_url
//   VELMORA_OPENER                  opener/program
//   VELMORA_STUN_SERVERS            calls/stun_servers (addresses separated by commas or spaces)
//   VELMORA_SCREEN_CAPTURE          remote/screen_capture ("engine" or "screenshots")
//   VELMORA_MAP_HOST                maps/host (an http or https origin)
// The file is "<XDG config>/com.velmora.desktop/settings.ini" unless settingsFile is given.
HostSettings loadHostSettings(const QString& settingsFile = {});

QString defaultSettingsFile();

// What is wrong with a settings file that exists: unreadable, not text, or a line that is neither
// a "[section]", a "key=value" nor a comment. Nothing when it is fine or absent.
std::optional<QString> settingsFileProblem(const QString& settingsFile);

// The way a shared screen is taken on a windowing platform (Qt's platform name): the web view's
// own capture on X11, where it reads the display directly; host screenshots elsewhere.
QString defaultScreenCapture(const QString& platformName);

// A script that puts the page settings into the page's run-time configuration before any of its
// own code runs; empty when nothing is configured.
QString pageConfigScript(const PageSettings& settings);

}  // namespace velmora::config
