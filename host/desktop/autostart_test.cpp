/*
 * Tests the autostart entry text and the Autostart commands against temporary folders. The first
 * test checks Exec quoting over a table of paths and checks that a newline cannot add a key. The
 * others drive a real entry file through the dispatcher, check hand-written switched-off entries,
 * and check a folder that cannot be created.
 */
#include "desktop/autostart.h"

#include "bridge/test_support.h"
#include "config/identity.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace velmora::desktop {
namespace {

using bridge::testing::call;
using bridge::testing::json;

// A file that is missing or cannot be opened reads as an empty string, so a missing entry shows up
// as a mismatch.
QString readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(AutostartEntry, QuotesTheProgramAsDesktopEntriesRequire) {
  struct Case {
    const char* executable;
    const char* exec;
  };
  for (const Case& c : {
           Case{"/usr/bin/velmora-desktop", R"(Exec="/usr/bin/velmora-desktop")"},
           Case{"/opt/My Apps/velmora", R"(Exec="/opt/My Apps/velmora")"},
           Case{R"(/tmp/a"b$c`d\e)", R"(Exec="/tmp/a\\"b\\$c\\`d\\\\e")"},
           Case{"/tmp/100%/run", R"(Exec="/tmp/100%%/run")"},
       }) {
    const QString entry = autostartEntry(QString::fromUtf8(c.executable));
    EXPECT_TRUE(entry.contains(QString::fromUtf8(c.exec) + u'\n')) << entry.toStdString();
  }
  // A path carrying a newline and a key must stay on the Exec line, so no line of the entry may
  // begin with Hidden=true.
  const QString entry = autostartEntry(QStringLiteral("/x\nHidden=true"));
  EXPECT_FALSE(entry.contains(QStringLiteral("\nHidden=true"))) << "one line per value";
  EXPECT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\n")));
  EXPECT_TRUE(entry.contains(QStringLiteral("Icon=") + config::identity::kIdentifier + u'\n'));
}

TEST(Autostart, WritesAndRemovesTheEntryThroughItsCommands) {
  const QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // The autostart folder sits two levels below a fresh temporary folder and does not exist yet, so
  // switching on must create it.
  const Autostart autostart(home.filePath(QStringLiteral("config/autostart")),
                            QStringLiteral("/usr/bin/velmora-desktop"));
  EXPECT_EQ(autostart.entryPath(), home.filePath(QStringLiteral("config/autostart/")) +
                                       config::identity::kIdentifier + QStringLiteral(".desktop"));
  bridge::testing::InlineExecutor executor;
  const bridge::Dispatcher dispatcher(autostartCommands(autostart), executor);

  EXPECT_EQ(call(dispatcher, "get_launch_at_login").value(), QJsonValue(false));
  EXPECT_EQ(call(dispatcher, "set_launch_at_login", json(R"({"enabled":true})")).value(),
            QJsonValue(true));
  // The file holds exactly the text that autostartEntry renders, with nothing added by the write.
  EXPECT_EQ(readAll(autostart.entryPath()), autostartEntry("/usr/bin/velmora-desktop"));
  EXPECT_EQ(call(dispatcher, "get_launch_at_login").value(), QJsonValue(true));
  // Turning it on twice keeps one entry.
  EXPECT_TRUE(call(dispatcher, "set_launch_at_login", json(R"({"enabled":true})")).ok());

  // Switching off answers with the state read back, false, and leaves no file.
  EXPECT_EQ(call(dispatcher, "set_launch_at_login", json(R"({"enabled":false})")).value(),
            QJsonValue(false));
  EXPECT_FALSE(QFile::exists(autostart.entryPath()));
  EXPECT_TRUE(call(dispatcher, "set_launch_at_login", json(R"({"enabled":false})")).ok());

  const auto refused = call(dispatcher, "set_launch_at_login", json(R"({"enabled":"yes"})"));
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), QStringLiteral("invalid args `enabled` for command "
                                            "`set_launch_at_login`: invalid type: string "
                                            "\"yes\", expected a boolean"));
  EXPECT_FALSE(call(dispatcher, "set_launch_at_login").ok());
}

TEST(Autostart, AnEntryTheUserSwitchedOffCountsAsOff) {
  const QTemporaryDir home;
  const Autostart autostart(home.path(), QStringLiteral("/bin/true"));
  // Each pass reopens the same path write-only, which truncates it, so each entry holds only one
  // of the two switches.
  for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
    QFile file(autostart.entryPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[Desktop Entry]\nType=Application\nExec=/bin/true\n") + line + '\n');
    file.close();
    EXPECT_FALSE(autostart.isEnabled()) << line;
  }
}

TEST(Autostart, AFolderThatCannotBeMadeIsReportedNotFatal) {
  const QTemporaryDir home;
  // A plain file named config sits where the parent folder must go, so mkpath cannot succeed.
  QFile blocker(home.filePath(QStringLiteral("config")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
  blocker.close();
  const Autostart autostart(home.filePath(QStringLiteral("config/autostart")),
                            QStringLiteral("/bin/true"));
  const auto error = autostart.setEnabled(true);
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->startsWith(QStringLiteral("Could not create the folder ")))
      << error->toStdString();
  // The failed switch-on leaves no entry behind.
  EXPECT_FALSE(autostart.isEnabled());
  EXPECT_FALSE(autostart.setEnabled(false).has_value()) << "nothing to remove is no error";
}

}  // namespace
}  // namespace velmora::desktop
