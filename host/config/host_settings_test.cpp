#include "config/host_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace velmora::config {
namespace {

TEST(HostSettings, EnvironmentOverridesTheFileWhichOverridesDefaults) {
  qunsetenv("VELMORA_GOOGLE_CLIENT_ID");  // this test process only
  QTemporaryDir dir;
  const QString file = dir.path() + "/settings.ini";
  QFile ini(file);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(
      "[google]\nclient_id=file-id\nclient_secret=file-secret\ntoken_url=http://127.0.0.1:1/t\n"
      "[location]\nprimary_url=http://127.0.0.1:2/json\n");
  ini.close();
  qputenv("VELMORA_GOOGLE_CLIENT_SECRET", "env-secret");
  qputenv("VELMORA_OPENER", "/opt/opener");
  const HostSettings settings = loadHostSettings(file);
  qunsetenv("VELMORA_GOOGLE_CLIENT_SECRET");
  qunsetenv("VELMORA_OPENER");

  EXPECT_EQ(settings.google.clientId, "file-id");
  EXPECT_EQ(settings.google.clientSecret, "env-secret");
  EXPECT_EQ(settings.google.tokenUrl, "http://127.0.0.1:1/t");
  EXPECT_EQ(settings.google.authUrl, "https://accounts.google.com/o/oauth2/auth");
  EXPECT_EQ(settings.google.userInfoUrl, "https://www.googleapis.com/oauth2/v2/userinfo");
  EXPECT_EQ(settings.location.primaryUrl, "http://127.0.0.1:2/json");
  EXPECT_EQ(settings.location.secondaryUrl, "https://ipinfo.io/json");
  EXPECT_EQ(settings.openerProgram, "/opt/opener");

  // Nothing configured: no client credentials are built in.
  const HostSettings empty = loadHostSettings(dir.path() + "/missing.ini");
  EXPECT_TRUE(empty.google.clientId.isEmpty());
  EXPECT_TRUE(empty.google.clientSecret.isEmpty());
}

}  // namespace
}  // namespace velmora::config
