#pragma once

#include <QString>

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

struct HostSettings {
  GoogleSettings google;
  LocationSettings location;
  // Program that opens files and addresses with the desktop's default application.
  QString openerProgram;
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
// The file is "<XDG config>/com.velmora.desktop/settings.ini" unless settingsFile is given.
HostSettings loadHostSettings(const QString& settingsFile = {});

QString defaultSettingsFile();

}  // namespace velmora::config
