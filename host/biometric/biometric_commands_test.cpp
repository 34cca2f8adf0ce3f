/*
 * Exercises the biometric commands and their helpers. It checks the script lookup order and the
 * escaping of credentials JSON. It then runs the five commands through a Dispatcher with an
 * InlineExecutor, using scripted `swift` and `security` tools and a FileWriter that keeps the
 * secret in a file. The Linux helper scripts are run against scripted fprintd tools. The real
 * Secret Service path runs only on its own private keyring bus.
 */
#include "biometric/biometric_commands.h"

#include "bridge/test_support.h"
#include "files/child_process.h"
#include "files/test_http_server.h"
#include "files/test_tools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdlib>
#include <string_view>

namespace velmora::biometric {
namespace {

using bridge::Dispatcher;
using bridge::testing::call;
using bridge::testing::InlineExecutor;
using bridge::testing::json;
using velmora::testing::ScopedApplication;
using velmora::testing::StandInTools;

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(bytes);
}

// Keeps the item in a file so the stand-in `security` tool can find and delete it.
class FileWriter : public CredentialStore {
 public:
  explicit FileWriter(QString path) : path_(std::move(path)) {}
  FindResult find(const std::stop_token&) override { return {}; }
  void remove(const std::stop_token&) override {}
  // When refusal is set, it is returned before anything is written, so the item file keeps
  // whatever it held before.
  std::optional<WriteError> write(const QByteArray& secret, const std::stop_token&) override {
    if (refusal) {
      return refusal;
    }
    writeFile(path_, secret);
    return std::nullopt;
  }
  std::optional<WriteError> refusal;

 private:
  QString path_;
};

// With no files present, the executable-folder path is expected because it is the fallback. Each
// later step creates the next more preferred file, and the result moves up to it: first
// host/scripts under the working folder, then scripts under the working folder, and finally the
// executable folder.
TEST(ScriptLookup, PrefersTheExecutableFolderOverTheWorkingFolderAndSourceTree) {
  QTemporaryDir work;
  QTemporaryDir exe;
  const QString name = "biometric_check.swift";
  EXPECT_EQ(scriptPath(name, work.path(), exe.path()), exe.path() + "/scripts/" + name);
  writeFile(work.path() + "/host/scripts/" + name, "");
  EXPECT_EQ(scriptPath(name, work.path(), exe.path()), work.path() + "/host/scripts/" + name);
  writeFile(work.path() + "/scripts/" + name, "");
  EXPECT_EQ(scriptPath(name, work.path(), exe.path()), work.path() + "/scripts/" + name);
  writeFile(exe.path() + "/scripts/" + name, "");
  EXPECT_EQ(scriptPath(name, work.path(), exe.path()), exe.path() + "/scripts/" + name);
}

TEST(CredentialsText, IsCompactJsonInFieldOrder) {
  EXPECT_EQ(credentialsText("t.k", "u-1", "ana"),
            R"({"token":"t.k","user_id":"u-1","username":"ana"})");
  // The escaping expected here: a quote becomes \", a backslash becomes \\, and a newline becomes
  // \n, while non-ASCII letters such as Á stay unescaped.
  EXPECT_EQ(credentialsText("a\"b", "\\", "Ána\n"),
            R"({"token":"a\"b","user_id":"\\","username":"Ána\n"})");
}

// The macOS tools: `swift` runs the scripts, `security` holds the item (stand-ins here).
class MacToolBiometrics : public ::testing::Test {
 protected:
  // The `swift` tool runs its first argument with /bin/sh, so the .swift scripts in these tests
  // are shell. The `security` tool appends its arguments to security.log. Its find prints the item
  // file plus a newline, and its delete removes the file; either exits nonzero when the file is
  // absent.
  MacToolBiometrics() {
    tools.add("swift", "exec /bin/sh \"$1\"");
    const QByteArray item = tools.path("item").toUtf8();
    tools.add("security", "echo \"$*\" >> \"" + tools.path("security.log").toUtf8() +
                              "\"\n"
                              "case \"$1\" in\n"
                              "  find-generic-password) [ -f \"" +
                              item + "\" ] || exit 44; cat \"" + item +
                              "\"; echo;;\n"
                              "  delete-generic-password) [ -f \"" +
                              item + "\" ] || exit 44; rm \"" + item +
                              "\";;\n"
                              "esac");
    writer = std::make_shared<FileWriter>(tools.path("item"));
  }
  void setScript(const char* name, const QByteArray& body) {
    writeFile(work.path() + "/scripts/" + name, body);
  }
  Dispatcher& dispatcher() {
    if (!dispatcher_) {
      // The executable folder is work/bin, which the tests never fill, so scripts resolve to
      // work/scripts, where setScript writes them. The dispatcher is built on first use and reused
      // for every later call in the test.
      dispatcher_.emplace(
          biometricCommands({"swift", "biometric_check.swift", "biometric_auth.swift", work.path(),
                             work.path() + "/bin", makeSecurityToolStore(writer)}),
          executor);
    }
    return *dispatcher_;
  }

  ScopedApplication application;
  StandInTools tools;
  QTemporaryDir work;
  std::shared_ptr<FileWriter> writer;
  InlineExecutor executor;
  std::optional<Dispatcher> dispatcher_;
};

// Traced cases: printf true prints true, which is available. Padded true with exit 3 counts
// because output is trimmed and the exit code is ignored. TRUE and false are not available, and no
// output at all is not available either.
TEST_F(MacToolBiometrics, AvailabilityIsTheWordTrue) {
  for (const auto& [output, available] :
       std::vector<std::pair<QByteArray, bool>>{{"printf 'true\\n'", true},
                                                {"echo '  true  '; exit 3", true},
                                                {"echo TRUE", false},
                                                {"echo false", false},
                                                {"exit 0", false}}) {
    setScript("biometric_check.swift", output);
    EXPECT_EQ(call(dispatcher(), "is_biometric_available").value().toBool(), available)
        << output.toStdString();
  }
  // With PATH pointing nowhere, `swift` cannot be started, which is the only case isAvailable
  // reports as an error.
  qputenv("PATH", "/nonexistent");
  EXPECT_TRUE(call(dispatcher(), "is_biometric_available")
                  .error()
                  .startsWith("Failed to check biometric: "));
}

TEST_F(MacToolBiometrics, EnableStoresOneItemAndAuthenticateHandsItBack) {
  EXPECT_FALSE(call(dispatcher(), "is_biometric_enabled").value().toBool());
  ASSERT_TRUE(call(dispatcher(), "enable_biometric",
                   json(R"({"token":"t1","userId":"u1","username":"ana"})"))
                  .ok());
  ASSERT_TRUE(call(dispatcher(), "enable_biometric",
                   json(R"({"token":"t2","userId":"u2","username":"bo"})"))
                  .ok());
  // The second enable deleted the first item through `security` before FileWriter wrote, so only
  // the second credentials remain.
  EXPECT_EQ(readAll(tools.path("item")), R"({"token":"t2","user_id":"u2","username":"bo"})");
  EXPECT_TRUE(call(dispatcher(), "is_biometric_enabled").value().toBool());

  setScript("biometric_auth.swift", "echo OK");
  const auto signedIn = call(dispatcher(), "authenticate_biometric");
  ASSERT_TRUE(signedIn.ok()) << signedIn.error().toStdString();
  EXPECT_EQ(signedIn.value().toObject(), json(R"({"token":"t2","user_id":"u2","username":"bo"})"));

  EXPECT_TRUE(call(dispatcher(), "disable_biometric").ok());
  EXPECT_TRUE(call(dispatcher(), "disable_biometric").ok());  // nothing to delete: still fine
  EXPECT_EQ(call(dispatcher(), "authenticate_biometric").error(),
            "No stored credentials found. Please re-enable biometric login.");

  // The first call, is_biometric_enabled, logs a find; the first enable logs a delete, which fails
  // because no item exists yet, and that failure is ignored. The writes go to FileWriter, so the
  // token never appears in the log.
  const QList<QByteArray> log = readAll(tools.path("security.log")).split('\n');
  EXPECT_EQ(log[0], "find-generic-password -s com.velmora.desktop -a biometric_credentials -w");
  EXPECT_EQ(log[1], "delete-generic-password -s com.velmora.desktop -a biometric_credentials");
  EXPECT_FALSE(readAll(tools.path("security.log")).contains("t2"));  // never on a command line

  // The prompt script still prints OK, so the call reaches the parse step and fails there.
  writeFile(tools.path("item"), "not json");
  EXPECT_TRUE(call(dispatcher(), "authenticate_biometric")
                  .error()
                  .startsWith("Invalid stored credentials: "));
}

// Traced cases: an ERROR: line gives its message whether the exit is 1 or 0. OK with exit 1 uses
// standard error, which is sensor busy here, or the generic text when standard error is empty.
// Lowercase ok is not OK, and with empty standard error it gives the generic text.
TEST_F(MacToolBiometrics, PromptFailuresUseTheScriptsOwnWords) {
  writeFile(tools.path("item"), R"({"token":"t","user_id":"u","username":"n"})");
  const std::vector<std::pair<QByteArray, QString>> cases = {
      {"echo 'ERROR:User cancelled'; exit 1", "User cancelled"},
      {"echo 'ERROR:Locked out'; exit 0", "Locked out"},
      {"echo OK; echo 'sensor busy' >&2; exit 1", "sensor busy"},
      {"echo OK; exit 1", "Biometric authentication failed or was cancelled"},
      {"echo ok", "Biometric authentication failed or was cancelled"},
  };
  for (const auto& [script, error] : cases) {
    setScript("biometric_auth.swift", script);
    EXPECT_EQ(call(dispatcher(), "authenticate_biometric").error(), error) << script.toStdString();
  }
  // Once PATH is broken, the prompt fails to start, and the `security` find fails to start as
  // well, which makes the store report unreachable instead of not found.
  qputenv("PATH", "/nonexistent");
  EXPECT_TRUE(
      call(dispatcher(), "authenticate_biometric").error().startsWith("Biometric prompt failed: "));
  EXPECT_TRUE(
      call(dispatcher(), "is_biometric_enabled").error().startsWith("Keychain check error: "));
}

// The remove before the write still runs; only the write's error decides the message, and its
// unreachable flag picks the prefix.
TEST_F(MacToolBiometrics, RefusedWritesAreReported) {
  writer->refusal = WriteError{false, "User canceled the operation."};
  EXPECT_EQ(
      call(dispatcher(), "enable_biometric", json(R"({"token":"t","userId":"u","username":"n"})"))
          .error(),
      "Failed to store in keychain: User canceled the operation.");
  writer->refusal = WriteError{true, "no keychain"};
  EXPECT_EQ(
      call(dispatcher(), "enable_biometric", json(R"({"token":"t","userId":"u","username":"n"})"))
          .error(),
      "Keychain store error: no keychain");
}

// The Linux helper scripts over stand-in fingerprint tools.
TEST(FingerprintScripts, FollowTheHelperContracts) {
  ScopedApplication application;
  StandInTools tools;
  // The helper scripts are run straight from the source tree with sh, not through scriptPath, and
  // each fprintd tool is replaced by tools.add between the steps.
  const QString scripts = QStringLiteral(VELMORA_SOURCE_DIR "/scripts/");
  const auto run = [&scripts](const char* script) {
    return proc::runProcess("sh", {scripts + script});
  };
  EXPECT_EQ(run("biometric_check.sh").standardOutput, "false\n");  // no fingerprint service

  tools.add(
      "fprintd-list",
      "echo \"Fingerprints for user $1 on Goodix (press):\"; echo ' - #0: right-index-finger'");
  EXPECT_EQ(run("biometric_check.sh").standardOutput, "true\n");
  tools.add("fprintd-list", "echo \"User $1 has no fingers enrolled for Goodix.\"");
  EXPECT_EQ(run("biometric_check.sh").standardOutput, "false\n");

  tools.add("fprintd-verify", "echo 'Verify started!'; echo 'Verify result: verify-match (done)'");
  auto verified = run("biometric_auth.sh");
  EXPECT_EQ(verified.standardOutput, "OK\n");
  EXPECT_EQ(verified.exitCode, 0);
  tools.add("fprintd-verify", "echo 'Verify result: verify-no-match (done)'; exit 1");
  verified = run("biometric_auth.sh");
  EXPECT_EQ(verified.standardOutput, "ERROR:Fingerprint not recognised\n");
  EXPECT_EQ(verified.exitCode, 1);
  tools.add("fprintd-verify", "echo 'No devices available' >&2; exit 1");
  EXPECT_EQ(run("biometric_auth.sh").standardOutput,
            "ERROR:Fingerprint check failed: No devices available\n");
}

// QtKeychain against a Secret Service. The test deletes and rewrites the credential item, so it
// runs only on the private bus and keyring of scripts/with-private-keyring.sh (its own ctest
// entry), never on the session of the person running the tests.
TEST(SecretServiceStore, WritesReadsAndDeletesTheItem) {
  // DBUS_SESSION_BUS_ADDRESS must equal VELMORA_PRIVATE_KEYRING_BUS; otherwise the test is skipped
  // before it touches any keyring.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* privateBus = std::getenv("VELMORA_PRIVATE_KEYRING_BUS");
  if (bus == nullptr || privateBus == nullptr || std::string_view(bus) != privateBus) {
    GTEST_SKIP() << "runs only on a keyring of its own: scripts/with-private-keyring.sh";
  }
  ScopedApplication application;
  QTemporaryDir work;
  // The executable folder is work, so scriptPath finds work/scripts/auth for the prompt. No check
  // script is written because availability is never asked.
  writeFile(work.path() + "/scripts/auth", "echo OK");
  InlineExecutor executor;
  const Dispatcher dispatcher(
      biometricCommands({"sh", "check", "auth", work.path(), work.path(), makeKeychainStore()}),
      executor);
  // Removes any item left from an earlier run so the first enabled check starts from false; the
  // outcome is not checked.
  call(dispatcher, "disable_biometric");
  EXPECT_FALSE(call(dispatcher, "is_biometric_enabled").value().toBool());
  ASSERT_TRUE(
      call(dispatcher, "enable_biometric", json(R"({"token":"a","userId":"1","username":"x"})"))
          .ok());
  ASSERT_TRUE(
      call(dispatcher, "enable_biometric", json(R"({"token":"b","userId":"2","username":"y"})"))
          .ok());
  EXPECT_TRUE(call(dispatcher, "is_biometric_enabled").value().toBool());
  const auto signedIn = call(dispatcher, "authenticate_biometric");
  ASSERT_TRUE(signedIn.ok()) << signedIn.error().toStdString();
  EXPECT_EQ(signedIn.value().toObject(), json(R"({"token":"b","user_id":"2","username":"y"})"));
  EXPECT_TRUE(call(dispatcher, "disable_biometric").ok());
  EXPECT_FALSE(call(dispatcher, "is_biometric_enabled").value().toBool());
}

}  // namespace
}  // namespace velmora::biometric
