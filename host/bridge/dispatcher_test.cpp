#include "bridge/dispatcher.h"

#include "bridge/command_table.h"
#include "bridge/test_support.h"
#include "opener/opener.h"
#include "windows/window_commands.h"

#include <gtest/gtest.h>

#include <QSet>

#include <stdexcept>

namespace velmora::bridge {
namespace {

using testing::call;
using testing::InlineExecutor;
using testing::json;

class NoWindows : public windows::WindowService {
 public:
  std::optional<QString> openWindow(const windows::WindowSpec&) override { return std::nullopt; }
  std::optional<QString> setWindowTitle(const QString&, const QString&) override {
    return std::nullopt;
  }
  void bringMainWindowToFront() override {}
};

class RecordingOpener : public opener::Opener {
 public:
  std::optional<QString> open(const QString& target) override {
    opened.append(target);
    return std::nullopt;
  }
  QStringList opened;
};

class HostTable : public ::testing::Test {
 protected:
  NoWindows windows;
  RecordingOpener opener;
  HostServices services{windows, opener};
  InlineExecutor executor;
  Dispatcher dispatcher{hostCommands(services), executor};
};

TEST_F(HostTable, HasExactlyTheTwentyFourCommandsAndTheOpener) {
  const QStringList names = {
      "inject_key_event",    "inject_mouse_move",      "inject_mouse_click",
      "inject_mouse_scroll", "capture_screen_frame",   "get_screen_size",
      "google_oauth_flow",   "is_biometric_available", "is_biometric_enabled",
      "enable_biometric",    "disable_biometric",      "authenticate_biometric",
      "get_local_file_path", "download_file",          "open_file",
      "save_file_as",        "save_text_to_downloads", "check_plugin_cache",
      "download_plugin",     "remove_plugin_cache",    "open_new_window",
      "set_window_title",    "bring_to_front",         "get_location"};
  const CommandList table = hostCommands(services);
  ASSERT_EQ(table.size(), 25U);
  QSet<QString> seen;
  for (const auto& command : table) {
    seen.insert(command.name);
  }
  for (const auto& name : names) {
    EXPECT_TRUE(seen.contains(name)) << name.toStdString();
  }
  EXPECT_TRUE(seen.contains(QString::fromLatin1(kOpenUrlCommand)));
}

TEST_F(HostTable, RefusalTexts) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"no_such_command", "Command no_such_command not found"},
      {"Bring_To_Front", "Command Bring_To_Front not found"},
      {"plugin:window|close", "Command plugin:window|close not allowed by ACL"},
      {"plugin:notification|notify", "Command plugin:notification|notify not allowed by ACL"},
      {"check_plugin_cache", "command check_plugin_cache missing required key version"},
      {"download_file", "command download_file missing required key attachmentId"},
  };
  for (const auto& [name, expected] : cases) {
    const auto outcome = call(dispatcher, name, json(R"({"slug":"crm"})"));
    EXPECT_FALSE(outcome.ok()) << name.toStdString();
    EXPECT_EQ(outcome.error(), expected);
  }
}

TEST_F(HostTable, OptionalKeysAndExtraKeysDecode) {
  // Absent optional version and ignored extra keys reach the command body, not a decoder refusal.
  const auto removed = call(dispatcher, "remove_plugin_cache", json(R"({"slug":"crm"})"));
  EXPECT_FALSE(removed.error().contains("missing required key"));
  const auto capture = call(dispatcher, "capture_screen_frame", json(R"({"unexpected":true})"));
  EXPECT_FALSE(capture.error().contains("invalid args"));
  EXPECT_TRUE(call(dispatcher, "bring_to_front", json(R"({"x":1})")).ok());
}

TEST_F(HostTable, OpenerTakesOnlyWebMailAndPhoneAddresses) {
  for (const char* url : {"https://example.com/a?b=1", "http://localhost:8080", "mailto:a@b.c",
                          "tel:+255700000000"}) {
    QJsonObject args;
    args.insert("url", QString::fromLatin1(url));
    EXPECT_TRUE(call(dispatcher, kOpenUrlCommand, args).ok()) << url;
  }
  for (const char* url :
       {"file:///etc/passwd", "javascript:alert(1)", "velmora://localhost/", "--help"}) {
    QJsonObject args;
    args.insert("url", QString::fromLatin1(url));
    EXPECT_FALSE(call(dispatcher, kOpenUrlCommand, args).ok()) << url;
  }
  EXPECT_EQ(opener.opened.size(), 4);
}

TEST(Dispatcher, BadArgumentsRunNothingAndThreadsFollowTheTable) {
  int bodyRuns = 0;
  int mainRuns = 0;
  CommandList commands;
  commands.push_back({"count", RunsOn::Worker, [&bodyRuns](const ArgReader& args) -> Invocation {
                        const QString value = args.string("value");
                        return [&bodyRuns, value](const CallContext&) {
                          ++bodyRuns;
                          return CommandOutcome::success(value);
                        };
                      }});
  commands.push_back({"on_main", RunsOn::MainThread, [&mainRuns](const ArgReader&) -> Invocation {
                        return [&mainRuns](const CallContext& context) {
                          ++mainRuns;
                          return CommandOutcome::success(context.windowLabel);
                        };
                      }});
  commands.push_back({"throws", RunsOn::Worker, [](const ArgReader&) -> Invocation {
                        return [](const CallContext&) -> CommandOutcome {
                          throw std::runtime_error("disk on fire");
                        };
                      }});
  InlineExecutor executor;
  const Dispatcher dispatcher(std::move(commands), executor);

  EXPECT_FALSE(call(dispatcher, "count", json(R"({"value":1})")).ok());
  EXPECT_FALSE(call(dispatcher, "count", json("{}")).ok());
  EXPECT_EQ(bodyRuns, 0);
  EXPECT_EQ(executor.workerTasks, 0);

  EXPECT_EQ(call(dispatcher, "count", json(R"({"value":"v"})")).value().toString(), "v");
  EXPECT_EQ(executor.workerTasks, 1);

  EXPECT_EQ(call(dispatcher, "on_main", {}, "velmora-00ff").value().toString(), "velmora-00ff");
  EXPECT_EQ(mainRuns, 1);
  EXPECT_EQ(executor.workerTasks, 1);

  const auto thrown = call(dispatcher, "throws");
  EXPECT_FALSE(thrown.ok());
  EXPECT_EQ(thrown.error(), "throws failed: disk on fire");
}

}  // namespace
}  // namespace velmora::bridge
