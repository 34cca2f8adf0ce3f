/*
 * Tests that long waits cannot starve bounded commands and that a stop request ends every kind of
 * wait. One test stalls four downloads and a sign-in against a local server and a browser that
 * never answers, checks that capture and location still finish, then shuts down. Another checks
 * each command's pool in the host table. A third stops waits on a sleeping process and on the
 * opener from another thread.
 */
#include "runtime/runtime.h"

#include "bridge/command_table.h"
#include "bridge/test_support.h"
#include "capture/capture_commands.h"
#include "files/child_process.h"
#include "files/files_commands.h"
#include "files/system_opener.h"
#include "files/test_http_server.h"
#include "location/location_commands.h"
#include "oauth/oauth_commands.h"
#include "runtime/runtime_executor.h"
#include "runtime/stoppable_wait.h"
#include "windows/window_commands.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <iterator>
#include <mutex>
#include <thread>
#include <vector>

namespace velmora::runtime {
namespace {

using bridge::CommandOutcome;
using velmora::testing::ScopedApplication;
using velmora::testing::TestHttpServer;

class FixedScreen : public capture::ScreenSource {
 public:
  // A fixed frame text, so the capture outcome can be matched exactly.
  CommandOutcome captureFrame() override { return CommandOutcome::successText("ZnJhbWU="); }
  CommandOutcome screenSize() override { return capture::sizeResult({800, 600}); }
};

// A browser that takes the consent page and never comes back.
class SilentBrowser : public opener::Opener {
 public:
  // Only counts calls; consent never arrives, so the sign-in waits until it is stopped.
  std::optional<QString> open(const QString&) override {
    ++opened;
    return std::nullopt;
  }
  std::atomic<int> opened{0};
};

// Outcomes by call name, filled in from the pools' threads.
class Outcomes {
 public:
  // Each completion stores its outcome under the call name, a repeat replacing the earlier one.
  // The mutex is needed because completions run on pool threads while the test thread reads.
  bridge::Completion recorder(const QString& name) {
    return [this, name](const CommandOutcome& outcome) {
      const std::lock_guard lock(mutex_);
      outcomes_.insert(name, outcome);
    };
  }
  bool has(const QString& name) {
    const std::lock_guard lock(mutex_);
    return outcomes_.contains(name);
  }
  CommandOutcome get(const QString& name) {
    const std::lock_guard lock(mutex_);
    return outcomes_.value(name, CommandOutcome::failure("no outcome"));
  }

 private:
  std::mutex mutex_;
  QHash<QString, CommandOutcome> outcomes_;
};

// Runs this thread's events (the stand-in servers live here) until ready() holds; false when it
// still does not after a minute.
bool spinUntil(const std::function<bool()>& ready) {
  const QDeadlineTimer limit(std::chrono::minutes(1));
  while (!ready()) {
    if (limit.hasExpired()) {
      return false;
    }
    QEventLoop loop;
    // Runs this thread's events in 20 ms slices, so the server living here can answer the pool
    // threads' requests between checks.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

TEST(Runtime, WaitingCommandsNeverHoldUpCaptureOrLocationAndQuittingEndsThem) {
  ScopedApplication application;
  QTemporaryDir temp;
  TestHttpServer server;
  server.route("/slow", {200, "OK", "", "application/octet-stream", false, true});
  server.route("/where", {200, "OK", R"({"status":"success","lat":-6.8,"lon":39.3})"});
  SilentBrowser browser;

  bridge::CommandList commands = files::filesCommands(
      {temp.path() + "/cache", temp.path() + "/data", temp.path() + "/Downloads"}, browser);
  for (auto family : {oauth::oauthCommands({"client-1", "secret-1", "https://accounts.example/auth",
                                            server.url("/token"), server.url("/user")},
                                           browser),
                      capture::captureCommands(std::make_shared<FixedScreen>()),
                      location::locationCommands({server.url("/where"), server.url("/where")})}) {
    commands.insert(commands.end(), std::make_move_iterator(family.begin()),
                    std::make_move_iterator(family.end()));
  }
  Runtime runtime;
  RuntimeExecutor executor(runtime);
  const bridge::Dispatcher dispatcher(std::move(commands), executor);
  Outcomes outcomes;
  // The four downloads and the sign-in all go to the waiting pool; these names key their
  // recorders.
  const QStringList waiting = {"download 0", "download 1", "download 2", "download 3", "sign-in"};
  for (int i = 0; i < 4; ++i) {
    QJsonObject args{{"attachmentId", QStringLiteral("att-%1").arg(i)},
                     {"fileName", "big.bin"},
                     {"downloadUrl", server.url("/slow")},
                     {"authToken", "t"}};
    dispatcher.dispatch("download_file", args, {"main"}, outcomes.recorder(waiting[i]));
  }
  dispatcher.dispatch("google_oauth_flow", {}, {"main"}, outcomes.recorder("sign-in"));
  // Four requests and one opened consent page show that every waiting command has started and is
  // blocked before the bounded commands are sent.
  ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 4 && browser.opened == 1; }))
      << "the downloads and the sign-in never got under way";

  dispatcher.dispatch("capture_screen_frame", {}, {"main"}, outcomes.recorder("capture"));
  dispatcher.dispatch("get_location", {}, {"main"}, outcomes.recorder("location"));
  // Capture and location run on the worker pool, so they finish even while all five waiting
  // commands hold their threads.
  ASSERT_TRUE(spinUntil([&] { return outcomes.has("capture") && outcomes.has("location"); }))
      << "capture and location waited behind the downloads and the sign-in";
  EXPECT_EQ(outcomes.get("capture").value().toString(), "ZnJhbWU=");
  EXPECT_EQ(outcomes.get("location").value().toObject().value("lat").toDouble(), -6.8);
  for (const QString& name : waiting) {
    EXPECT_FALSE(outcomes.has(name)) << name.toStdString() << " ended before it was stopped";
  }

  // Quitting: every waiting command gives up its wait and nothing is left running.
  ASSERT_TRUE(runtime.shutdown(std::chrono::seconds(30)));
  for (const QString& name : waiting) {
    // Each stopped wait becomes a failure ending in the quitting text, with a prefix naming the
    // command kind.
    const QString expected = name == "sign-in" ? "OAuth cancelled: the application is quitting"
                                               : "Download failed: the application is quitting";
    EXPECT_EQ(outcomes.get(name).error(), expected) << name.toStdString();
  }
  // A download stopped midway leaves no file at its cache destination.
  EXPECT_FALSE(QFileInfo::exists(temp.path() + "/cache/att-0/big.bin"));
}

// Builds the full host command table and checks that each command outside the main thread is on
// the waiting pool exactly when its name is in the list.
TEST(Runtime, TablePutsEveryWaitingCommandOnTheWaitingPool) {
  class NoWindows : public windows::WindowService {
   public:
    std::optional<QString> openWindow(const windows::WindowSpec&) override { return {}; }
    std::optional<QString> setWindowTitle(const QString&, const QString&) override { return {}; }
    void bringMainWindowToFront() override {}
  } windows;
  SilentBrowser opener;
  bridge::HostServices services{windows, opener};
  const QSet<QString> waiting = {
      "google_oauth_flow", "is_biometric_available", "is_biometric_enabled",
      "enable_biometric",  "disable_biometric",      "authenticate_biometric",
      "download_file",     "download_plugin",        "open_file",
      "save_file_as",      "save_text_to_downloads", "remove_plugin_cache"};
  for (const auto& command : bridge::hostCommands(services)) {
    // Main-thread commands run on neither pool, so they are skipped.
    if (command.runsOn != bridge::RunsOn::MainThread) {
      EXPECT_EQ(command.runsOn == bridge::RunsOn::Waiting, waiting.contains(command.name))
          << command.name.toStdString();
    }
  }
}

// A stop request from another thread ends waits on helper programs and on the opener (the
// downloads and the sign-in above wait on sockets).
TEST(StopRequest, EndsWaitsOnHelperProgramsAndTheOpener) {
  ScopedApplication application;
  const std::vector<std::pair<const char*, std::function<QString(const std::stop_token&)>>> cases =
      {{"helper program",
        [](const std::stop_token& stop) {
          // A stopped process reports the quitting text as its start error. A process that ended
          // on its own yields "finished" instead, which fails the check.
          return proc::runProcess("sleep", {"60"}, {}, stop).startError.value_or("finished");
        }},
       {"opener", [](const std::stop_token& stop) {
          // The opener waits up to a minute on "sleep 60"; a stop must end that wait early with
          // the quitting text.
          return files::WaitingOpener("sleep", std::chrono::minutes(1), stop)
              .open("60")
              .value_or("accepted");
        }}};
  for (const auto& waitCase : cases) {
    std::stop_source stop;
    QString reason;
    std::thread waiter(
        [&reason, &waitCase, token = stop.get_token()] { reason = waitCase.second(token); });
    // A sleep, not a handshake: 100 ms usually lets the waiter reach its wait before the stop is
    // requested.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // most likely waiting by now
    stop.request_stop();
    waiter.join();
    EXPECT_EQ(reason, quittingText()) << waitCase.first;
  }
}

}  // namespace
}  // namespace velmora::runtime
