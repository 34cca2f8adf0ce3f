/*
 * Tests settings loading through real temporary files and process environment variables. It covers
 * precedence, each page setting's validation, the generated page script and the reporting of
 * malformed files. Each test sets the variables it needs with qputenv and clears them afterwards,
 * because the environment is shared by every test in the process and a leftover value would
 * override later files.
 */
#include "config/host_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace velmora::config {
namespace {

// The client id comes from the file, the secret and the opener from the environment over the file,
// and the keys nobody states from the built-in defaults.
TEST(HostSettings, EnvironmentOverridesTheFileWhichOverridesDefaults) {
  // Cleared first so that a value in the surrounding environment cannot override the file's client
  // id.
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
  // Unset right after loading, because the settings have already been read and later tests must
  // not see these values.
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
  // A missing file with no variables set leaves both credentials empty, which confirms none are
  // compiled in.
  EXPECT_TRUE(empty.google.clientId.isEmpty());
  EXPECT_TRUE(empty.google.clientSecret.isEmpty());
}

TEST(HostSettings, StunServersAreStunAddressesOnlyAndReachThePageWhenSet) {
  // With the variable unset and the file absent, the list stays unset and the page script is
  // empty.
  qunsetenv("VELMORA_STUN_SERVERS");
  QTemporaryDir dir;
  const QString file = dir.path() + "/settings.ini";
  EXPECT_FALSE(loadHostSettings(file).page.stunServers.has_value());
  EXPECT_TRUE(pageConfigScript(loadHostSettings(file).page).isEmpty());

  struct Case {
    const char* value = nullptr;
    QStringList servers;
  };
  // An empty value gives an empty list, not an unset one; the mixed case keeps only the stun: and
  // stuns: entries and drops the turn: and http: ones.
  const Case cases[] = {
      {"", {}},
      {"stun:127.0.0.1:3478", {"stun:127.0.0.1:3478"}},
      {" stun:a.example:1, stuns:b.example:2  turn:c.example:3 http://d ",
       {"stun:a.example:1", "stuns:b.example:2"}},
  };
  for (const Case& entry : cases) {
    // qputenv with an empty string still sets the variable, so the environment wins with an empty
    // value.
    qputenv("VELMORA_STUN_SERVERS", entry.value);
    const auto servers = loadHostSettings(file).page.stunServers;
    ASSERT_TRUE(servers.has_value()) << entry.value;
    EXPECT_EQ(*servers, entry.servers) << entry.value;
  }
  qputenv("VELMORA_STUN_SERVERS", "");
  // An explicit empty list still reaches the page, as an empty array.
  EXPECT_EQ(pageConfigScript(loadHostSettings(file).page),
            "window.__VELMORA_CONFIG__ = Object.assign({}, window.__VELMORA_CONFIG__, "
            "{\"stunServers\":[]});");
  qunsetenv("VELMORA_STUN_SERVERS");

  QFile ini(file);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // Unquoted, QSettings reads this comma-separated value as a string list, which SettingSource
  // joins back with commas before it is split again.
  ini.write("[calls]\nstun_servers=stun:one.example:3478, stun:two.example:3478\n");
  ini.close();
  EXPECT_EQ(loadHostSettings(file).page.stunServers,
            QStringList({"stun:one.example:3478", "stun:two.example:3478"}));
}

TEST(HostSettings, ScreenCaptureIsEngineOrScreenshotsAndReachesThePage) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/settings.ini";
  struct Case {
    const char* value = nullptr;
    std::optional<QString> mode;
  };
  // Case and surrounding spaces are ignored; unknown or empty modes leave the setting unset.
  const Case cases[] = {
      {"engine", QStringLiteral("engine")},
      {" Screenshots ", QStringLiteral("screenshots")},
      {"portal", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& entry : cases) {
    qputenv("VELMORA_SCREEN_CAPTURE", entry.value);
    EXPECT_EQ(loadHostSettings(file).page.screenCapture, entry.mode) << entry.value;
  }
  qunsetenv("VELMORA_SCREEN_CAPTURE");

  // Only the xcb platform chooses engine capture.
  EXPECT_EQ(defaultScreenCapture(QStringLiteral("xcb")), "engine");
  EXPECT_EQ(defaultScreenCapture(QStringLiteral("wayland")), "screenshots");
  EXPECT_EQ(defaultScreenCapture(QStringLiteral("cocoa")), "screenshots");

  PageSettings page;
  page.screenCapture = QStringLiteral("engine");
  page.stunServers = QStringList{};
  // Keys appear in sorted order in the compact JSON, whatever order they were set in.
  EXPECT_EQ(pageConfigScript(page),
            "window.__VELMORA_CONFIG__ = Object.assign({}, window.__VELMORA_CONFIG__, "
            "{\"screenCapture\":\"engine\",\"stunServers\":[]});");
}

TEST(HostSettings, MapHostIsAnHttpOriginOrNothing) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/settings.ini";
  struct Case {
    const char* value = nullptr;
    std::optional<QString> host;
  };
  // Only a bare http or https origin passes, with any trailing slash dropped. A path, another
  // scheme or credentials cause the whole value to be rejected.
  const Case cases[] = {
      {"https://maps.example.com", QStringLiteral("https://maps.example.com")},
      {" http://127.0.0.1:4180/ ", QStringLiteral("http://127.0.0.1:4180")},
      {"https://maps.example.com/embed", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"ftp://maps.example.com", std::nullopt},
      {"https://user:pw@maps.example.com", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& entry : cases) {
    qputenv("VELMORA_MAP_HOST", entry.value);
    EXPECT_EQ(loadHostSettings(file).page.mapHost, entry.host) << entry.value;
  }
  qunsetenv("VELMORA_MAP_HOST");
  PageSettings page;
  page.mapHost = QStringLiteral("http://127.0.0.1:4180");
  EXPECT_TRUE(pageConfigScript(page).contains("{\"mapHost\":\"http://127.0.0.1:4180\"}"));
}

TEST(HostSettings, MapTileUrlIsAnHttpTemplateOrNothing) {
  QTemporaryDir dir;
  const QString file = dir.path() + "/settings.ini";
  struct Case {
    const char* value = nullptr;
    std::optional<QString> url;
  };
  // A valid address needs all three placeholders and an http or https scheme. A template missing
  // {y}, a file: or javascript: address, or one with credentials is rejected, even when the
  // placeholders are present.
  const Case cases[] = {
      {"https://tiles.example.com/{z}/{x}/{y}.png",
       QStringLiteral("https://tiles.example.com/{z}/{x}/{y}.png")},
      {" http://127.0.0.1:8081/tiles/{z}/{x}/{y}.png ",
       QStringLiteral("http://127.0.0.1:8081/tiles/{z}/{x}/{y}.png")},
      {"https://tiles.example.com/{z}/{x}.png", std::nullopt},
      {"file:///tmp/{z}/{x}/{y}.png", std::nullopt},
      {"javascript:alert('{z}{x}{y}')", std::nullopt},
      {"https://user:pw@tiles.example.com/{z}/{x}/{y}.png", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& entry : cases) {
    qputenv("VELMORA_MAP_TILES", entry.value);
    EXPECT_EQ(loadHostSettings(file).page.mapTileUrl, entry.url) << entry.value;
  }
  qunsetenv("VELMORA_MAP_TILES");
  PageSettings page;
  page.mapTileUrl = QStringLiteral("http://127.0.0.1:8081/tiles/{z}/{x}/{y}.png");
  EXPECT_TRUE(pageConfigScript(page).contains(
      "{\"mapTileUrl\":\"http://127.0.0.1:8081/tiles/{z}/{x}/{y}.png\"}"));
}

TEST(HostSettings, AFileThatIsNotValidIsReportedAndWhatItStatesStillApplies) {
  qunsetenv("VELMORA_OPENER");
  QTemporaryDir dir;
  struct Case {
    QByteArray content;
    const char* problem;  // part of the reported problem; null: none
  };
  // Comments, blank lines and sections pass; a stray line, an unclosed section, a NUL byte or
  // invalid UTF-8 is each reported.
  const Case cases[] = {
      {"; comment\n[opener]\nprogram=/opt/open\n\n", nullptr},
      {"[opener]\nprogram=/opt/open\nthis is not a setting\n", "line 3 is neither"},
      {"[opener\nprogram=/opt/open\n", "line 1 is neither"},
      {QByteArray("[opener]\nprogram=/opt/open\n") + QByteArray("\0\1\2", 3), "it is not text"},
      {"\xff\xfe[opener]\n", "it is not text"},
  };
  for (const Case& entry : cases) {
    const QString file = dir.path() + "/settings.ini";
    QFile ini(file);
    // Truncate empties the file for each case, so no content from an earlier, longer case remains.
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(entry.content);
    ini.close();
    const HostSettings settings = loadHostSettings(file);
    if (entry.problem == nullptr) {
      // gtest builds the streamed message only when the expectation fails, which is exactly when a
      // problem exists, so dereferencing it there is defined.
      EXPECT_FALSE(settings.problem.has_value()) << settings.problem->toStdString();
    } else {
      ASSERT_TRUE(settings.problem.has_value()) << entry.problem;
      EXPECT_TRUE(settings.problem->contains(QString::fromUtf8(entry.problem)))
          << settings.problem->toStdString();
      // The message must also name the file, so the user knows which one to fix.
      EXPECT_TRUE(settings.problem->contains(file));
    }
  }
  // The valid part of a file with a bad line still applies.
  QFile ini(dir.path() + "/partly.ini");
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[opener]\nprogram=/opt/open\n???\n");
  ini.close();
  // The third line is bad and gets reported, yet the opener set before it still loads.
  EXPECT_EQ(loadHostSettings(ini.fileName()).openerProgram, "/opt/open");
  // An absent file is not a problem at all.
  EXPECT_FALSE(loadHostSettings(dir.path() + "/missing.ini").problem.has_value());
}

}  // namespace
}  // namespace velmora::config
