/*
 * Drives the file commands through a Dispatcher with an inline executor, a local test HTTP server
 * and an opener that records targets instead of launching programs. Each FilesCommands test gets a
 * fresh temporary tree holding a cache root, a plugin root and a Downloads folder. It calls
 * commands by name with string arguments, then checks both the returned value or error text and
 * what really exists on disk through filesUnder. Standalone tests cover the name rules, stall
 * limits, a missing data folder and the WaitingOpener process launcher.
 */
#include "files/files_commands.h"

#include "bridge/test_support.h"
#include "files/path_rules.h"
#include "files/system_opener.h"
#include "files/test_http_server.h"
#include "opener/opener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace velmora::files {
namespace {

using bridge::Dispatcher;
using bridge::testing::call;
using bridge::testing::InlineExecutor;
using velmora::testing::ScopedApplication;
using velmora::testing::TestHttpServer;

// Stands in for the system opener by recording every target it is asked to open. It returns
// refusal, which is empty by default so opens succeed; a test sets refusal to make later opens
// fail with that text.
class RecordingOpener : public opener::Opener {
 public:
  std::optional<QString> open(const QString& target) override {
    opened.append(target);
    return refusal;
  }
  QStringList opened;
  std::optional<QString> refusal;
};

// Returns an empty array when the file cannot be opened, so a comparison with expected content
// fails instead of the test stopping on a missing file.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are created first. ASSERT_TRUE here only returns from this void helper and does
// not end the calling test.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Every file below root, relative to it.
QStringList filesUnder(const QString& root) {
  // Hidden is included so a leftover dot-file still counts. Only files are listed, never folders,
  // so an empty result still allows folders such as the one a lookup creates. The list is sorted
  // so comparisons do not depend on iteration order.
  QStringList found;
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    found.append(QDir(root).relativeFilePath(it.next()));
  }
  found.sort();
  return found;
}

// Every value is a string. An empty QString is still inserted as a key holding an empty string,
// which is how the tests pass an empty token or file name.
QJsonObject args(std::initializer_list<std::pair<const char*, QString>> pairs) {
  QJsonObject object;
  for (const auto& [key, value] : pairs) {
    object.insert(QLatin1String(key), value);
  }
  return object;
}

// Each test gets its own temporary tree, so nothing carries over between tests and everything is
// deleted afterwards.
class FilesCommands : public ::testing::Test {
 protected:
  QString cacheRoot() const { return temp.path() + "/cache/velmora/files"; }
  QString pluginRoot() const { return temp.path() + "/data/com.velmora.desktop/plugins"; }
  QString downloads() const { return temp.path() + "/Downloads"; }

  // A Qt application object has to exist before the networking and file code below it runs, so it
  // is the first member.
  ScopedApplication application;
  QTemporaryDir temp;
  RecordingOpener opener;
  InlineExecutor executor;
  // Members initialize in declaration order, so temp, opener and executor are ready before this
  // line. The three roots computed from temp.path() are therefore valid here.
  Dispatcher dispatcher{filesCommands({cacheRoot(), pluginRoot(), downloads()}, opener), executor};
  TestHttpServer server;
};

// Dotted names other than "." and "..", names with spaces and non-ASCII names are accepted. Empty,
// ".", "..", any slash or backslash, and an embedded NUL are all refused with the same message.
TEST(PathRules, OnlySinglePlainComponentsPass) {
  for (const QString name : {"report.csv", "a b (1).txt", ".env", "...", "ünïcode"}) {
    EXPECT_FALSE(componentProblem(name)) << name.toStdString();
  }
  // The NUL name is built with QChar because a string literal would end at the NUL.
  for (const QString& name :
       {QString(), QString("."), QString(".."), QString("a/b"), QString("/etc"), QString("..\\x"),
        QString("a") + QChar(u'\0') + "b"}) {
    const auto problem = componentProblem(name);
    ASSERT_TRUE(problem) << name.toStdString();
    EXPECT_TRUE(problem->contains("is not a valid file name"));
  }
}

// The number goes before the last dot. For "archive.tar.gz" with n = 1, the last dot is at index
// 11, giving "archive.tar" + " (1)" + ".gz". A leading dot, as in ".env", is not treated as an
// extension.
TEST(PathRules, NumberedNamesGoBeforeTheLastExtension) {
  EXPECT_EQ(numberedName("report.csv", 0), "report.csv");
  EXPECT_EQ(numberedName("report.csv", 2), "report (2).csv");
  EXPECT_EQ(numberedName("archive.tar.gz", 1), "archive.tar (1).gz");
  EXPECT_EQ(numberedName("notes", 1), "notes (1)");
  EXPECT_EQ(numberedName(".env", 1), ".env (1)");
}

TEST_F(FilesCommands, AttachmentIsDownloadedOnceWithTheBearerToken) {
  server.route("/a/1", {200, "OK", "file bytes"});
  const auto lookup = [this] {
    return call(dispatcher, "get_local_file_path",
                args({{"attachmentId", "att-1"}, {"fileName", "report.pdf"}}));
  };
  // A lookup before any download answers null, like a cache miss, yet already creates the
  // attachment's folder.
  EXPECT_TRUE(lookup().value().isNull());
  EXPECT_TRUE(QFileInfo(cacheRoot() + "/att-1").isDir());  // the lookup makes the folder

  const auto download = [this](const QString& url) {
    return call(dispatcher, "download_file",
                args({{"attachmentId", "att-1"},
                      {"fileName", "report.pdf"},
                      {"downloadUrl", url},
                      {"authToken", "tok-123"}}));
  };
  // The first download sends exactly one request, carrying "Bearer tok-123", and stores the body
  // under cacheRoot/att-1/report.pdf.
  const auto first = download(server.url("/a/1"));
  ASSERT_TRUE(first.ok()) << first.error().toStdString();
  EXPECT_EQ(first.value().toString(), cacheRoot() + "/att-1/report.pdf");
  EXPECT_EQ(readAll(first.value().toString()), "file bytes");
  ASSERT_EQ(server.requests().size(), 1);
  EXPECT_EQ(server.requests()[0].headers.value("authorization"), "Bearer tok-123");

  // Cached: no request, even with an address that could never be fetched.
  EXPECT_EQ(download("not a url").value(), first.value());
  // The request count is still 1, which shows the cached path is returned before the address is
  // even looked at.
  EXPECT_EQ(server.requests().size(), 1);
  EXPECT_EQ(lookup().value(), first.value());
  // Only the finished file exists, so no staging or temporary file remains after a successful
  // download.
  EXPECT_EQ(filesUnder(cacheRoot()), QStringList{"att-1/report.pdf"});
}

TEST_F(FilesCommands, FailedDownloadsLeaveNothingBehind) {
  server.route("/denied", {401, "Unauthorized", "no"});
  // The expected errors show the difference between the routes. /cut delivers a status and then
  // fails while the body is read, which gives "Failed to read response". A 401 status, a refused
  // port and an address that cannot be parsed all give "Download failed".
  server.route("/cut", {200, "OK", "partial", "application/octet-stream", true});
  struct Case {
    QString url;
    QString error;
  };
  for (const Case& c : {Case{server.url("/denied"), "Download failed: HTTP 401 Unauthorized"},
                        Case{server.url("/cut"), "Failed to read response: "},
                        Case{"http://127.0.0.1:1/x", "Download failed: "},
                        Case{"::nonsense", "Download failed: "}}) {
    const auto outcome = call(dispatcher, "download_file",
                              args({{"attachmentId", "att-2"},
                                    {"fileName", "f.bin"},
                                    {"downloadUrl", c.url},
                                    {"authToken", ""}}));
    ASSERT_FALSE(outcome.ok()) << c.url.toStdString();
    EXPECT_TRUE(outcome.error().startsWith(c.error)) << outcome.error().toStdString();
  }
  // With an empty token the server still receives an authorization header, whose value is just
  // "Bearer".
  EXPECT_EQ(server.requests().value(0).headers.value("authorization"), "Bearer");
  // Checking the whole temporary tree, not just the cache, shows that none of the four failures
  // left a partial file anywhere.
  EXPECT_EQ(filesUnder(temp.path()), QStringList());
}

// This test builds its own dispatcher with a 300 ms stall limit so the stalls happen quickly.
TEST(StalledDownloads, FailWhenNothingArrivesForTheStallLimit) {
  ScopedApplication application;
  QTemporaryDir temp;
  TestHttpServer server;
  // Judging by the errors below, /silent never sends a status, while /stuck sends a status and
  // some bytes and then stops.
  server.route("/silent", {200, "OK", "", "application/octet-stream", false, true});
  server.route("/stuck",
               {200, "OK", "first bytes", "application/octet-stream", false, false, true});
  RecordingOpener opener;
  InlineExecutor executor;
  const Dispatcher dispatcher(
      filesCommands({temp.path() + "/cache", temp.path() + "/data", temp.path() + "/dl"}, opener,
                    {}, std::chrono::milliseconds(300)),
      executor);
  // One argument set carries the keys of both commands, so the same helper serves download_file
  // and download_plugin.
  const auto download = [&](const char* command, const char* target) {
    return call(dispatcher, command,
                args({{"attachmentId", "a"},
                      {"fileName", "f.bin"},
                      {"downloadUrl", server.url(target)},
                      {"authToken", "t"},
                      {"slug", "crm"},
                      {"version", "1"},
                      {"bundleUrl", server.url(target)}}))
        .error();
  };
  // stallText divides 300 ms by 1000.0, and QString::number prints the result as "0.3".
  const QString stalled = "no data received for 0.3 seconds";
  // With no status, the file download fails with the "Download failed" prefix. Once a status has
  // arrived, a stall is reported as a read failure instead; the plugin download follows the same
  // split.
  EXPECT_EQ(download("download_file", "/silent"), "Download failed: " + stalled);
  EXPECT_EQ(download("download_file", "/stuck"), "Failed to read response: " + stalled);
  EXPECT_EQ(download("download_plugin", "/silent"), "Failed to download plugin: " + stalled);
  EXPECT_EQ(download("download_plugin", "/stuck"), "Failed to read response: " + stalled);
  EXPECT_EQ(filesUnder(temp.path() + "/cache"), QStringList());
  EXPECT_EQ(filesUnder(temp.path() + "/data"), QStringList());
}

// Each bad name contains a separator or is a dot component, and none of them may ever be joined
// into a path.
TEST_F(FilesCommands, TraversalNamesAreNeverJoined) {
  writeFile(temp.path() + "/outside/secret.txt", "keep");
  writeFile(temp.path() + "/data/com.velmora.desktop/keep.txt", "keep");
  const QString url = server.url("/x");
  server.route("/x", {200, "OK", "evil"});
  struct Case {
    const char* command;
    QJsonObject arguments;
    const char* error;  // empty: succeeds with null
  };
  // Lookups with a bad name answer null, just like a miss. Every other command fails with its
  // usual prefix, followed by the "is not a valid file name" message.
  const std::vector<Case> cases = {
      {"get_local_file_path", args({{"attachmentId", ".."}, {"fileName", "outside"}}), ""},
      {"get_local_file_path", args({{"attachmentId", "a"}, {"fileName", "../../x"}}), ""},
      {"download_file",
       args({{"attachmentId", "../../../outside"},
             {"fileName", "secret.txt"},
             {"downloadUrl", url},
             {"authToken", "t"}}),
       "Download failed: "},
      {"download_file",
       args({{"attachmentId", "a"}, {"fileName", ""}, {"downloadUrl", url}, {"authToken", "t"}}),
       "Download failed: "},
      {"save_text_to_downloads", args({{"content", "x"}, {"filename", "../outside/y.txt"}}),
       "Failed to save file: "},
      {"save_text_to_downloads", args({{"content", "x"}, {"filename", ".."}}),
       "Failed to save file: "},
      {"save_file_as",
       args({{"sourcePath", temp.path() + "/outside/secret.txt"}, {"defaultName", "a\\b"}}),
       "Failed to save file: "},
      {"check_plugin_cache", args({{"slug", ".."}, {"version", "keep.txt"}}), ""},
      {"download_plugin", args({{"slug", "crm"}, {"version", "../.."}, {"bundleUrl", url}}),
       "Failed to get app data dir: "},
      {"remove_plugin_cache", args({{"slug", ".."}}), "Failed to get app data dir: "},
      {"remove_plugin_cache", args({{"slug", "crm"}, {"version", "."}}),
       "Failed to get app data dir: "},
  };
  for (const Case& c : cases) {
    const auto outcome = call(dispatcher, c.command, c.arguments);
    // An empty error string marks a case that is expected to succeed with null.
    if (*c.error == '\0') {
      EXPECT_TRUE(outcome.ok() && outcome.value().isNull()) << c.command;
    } else {
      ASSERT_FALSE(outcome.ok()) << c.command;
      EXPECT_TRUE(outcome.error().startsWith(c.error)) << outcome.error().toStdString();
      EXPECT_TRUE(outcome.error().contains("is not a valid file name"));
    }
  }
  // The server saw no request at all, so every name is checked before any fetch starts.
  EXPECT_TRUE(server.requests().isEmpty());
  // Only the two planted files survive, so nothing was written, overwritten or removed outside the
  // intended folders.
  EXPECT_EQ(filesUnder(temp.path()),
            (QStringList{"data/com.velmora.desktop/keep.txt", "outside/secret.txt"}));
}

TEST_F(FilesCommands, SavesPickFreeNumberedNames) {
  const auto save = [this](const QString& name, const QString& content) {
    return call(dispatcher, "save_text_to_downloads",
                args({{"content", content}, {"filename", name}}));
  };
  // A byte-order mark the page adds is written as it is.
  EXPECT_EQ(save("report.csv", QChar(0xFEFF) + QString("a;b\n1;2")).value().toString(),
            downloads() + "/report.csv");
  EXPECT_EQ(save("report.csv", "two").value().toString(), downloads() + "/report (1).csv");
  EXPECT_EQ(save("report.csv", "three").value().toString(), downloads() + "/report (2).csv");
  EXPECT_EQ(save("archive.tar.gz", "x").value().toString(), downloads() + "/archive.tar.gz");
  EXPECT_EQ(save("archive.tar.gz", "x").value().toString(), downloads() + "/archive.tar (1).gz");
  // A folder already called "notes" occupies the name, so the next save becomes "notes (1)".
  QDir().mkpath(downloads() + "/notes");  // a folder takes the name too
  EXPECT_EQ(save("notes", "x").value().toString(), downloads() + "/notes (1)");
  // The U+FEFF character at the start of the text reaches the file as its three-byte UTF-8
  // encoding.
  EXPECT_EQ(readAll(downloads() + "/report.csv"), QByteArray("\xEF\xBB\xBF"
                                                             "a;b\n1;2"));
  EXPECT_EQ(readAll(downloads() + "/report (2).csv"), "three");

  // The source is 3 << 20 = 3145728 bytes. Its default name "report.csv" continues the numbering
  // to "(3)", because the plain name, "(1)" and "(2)" are already taken.
  writeFile(cacheRoot() + "/att-9/source.bin", QByteArray(3 << 20, 'z'));
  const auto copied = call(
      dispatcher, "save_file_as",
      args({{"sourcePath", cacheRoot() + "/att-9/source.bin"}, {"defaultName", "report.csv"}}));
  EXPECT_EQ(copied.value().toString(), downloads() + "/report (3).csv");
  EXPECT_EQ(readAll(copied.value().toString()), QByteArray(3 << 20, 'z'));

  const auto missing = call(dispatcher, "save_file_as",
                            args({{"sourcePath", cacheRoot() + "/nope"}, {"defaultName", "n"}}));
  EXPECT_TRUE(missing.error().startsWith("Failed to save file: no such file: "))
      << missing.error().toStdString();
  // The 7 files are report.csv, report (1).csv, report (2).csv, report (3).csv, archive.tar.gz,
  // archive.tar (1).gz and notes (1). The "notes" folder is not counted, and the failed copy added
  // nothing.
  EXPECT_EQ(filesUnder(downloads()).size(), 7);  // nothing staged is left behind
}

// Eight threads call the same dispatcher at once with the same file name. Reading back the eight
// distinct contents "0" to "7" proves each save landed in its own file.
TEST_F(FilesCommands, ConcurrentSavesOfOneNameNeverShareAFile) {
  constexpr int kSavers = 8;
  std::vector<std::thread> savers;
  savers.reserve(kSavers);
  std::vector<QString> paths(kSavers);
  for (int i = 0; i < kSavers; ++i) {
    savers.emplace_back([this, i, &paths] {
      paths[i] = call(dispatcher, "save_text_to_downloads",
                      args({{"content", QString::number(i)}, {"filename", "same.txt"}}))
                     .value()
                     .toString();
    });
  }
  for (auto& saver : savers) {
    saver.join();
  }
  QSet<QString> contents;
  for (const QString& path : paths) {
    contents.insert(QString::fromUtf8(readAll(path)));
  }
  EXPECT_EQ(contents.size(), kSavers);
  EXPECT_EQ(filesUnder(downloads()).size(), kSavers);
}

TEST_F(FilesCommands, PluginBundlesAreCachedBySlugAndVersion) {
  server.route("/crm.js", {200, "OK", "export default 1;", "text/javascript"});
  server.route("/gone.js", {404, "Not Found", "missing"});
  const auto check = [this](const char* version) {
    return call(dispatcher, "check_plugin_cache", args({{"slug", "crm"}, {"version", version}}));
  };
  EXPECT_TRUE(check("1.0.0").value().isNull());

  const auto downloaded =
      call(dispatcher, "download_plugin",
           args({{"slug", "crm"}, {"version", "1.0.0"}, {"bundleUrl", server.url("/crm.js")}}));
  ASSERT_TRUE(downloaded.ok()) << downloaded.error().toStdString();
  EXPECT_EQ(downloaded.value().toString(), pluginRoot() + "/crm/1.0.0/bundle.js");
  EXPECT_EQ(readAll(downloaded.value().toString()), "export default 1;");
  // Plugin downloads send no authorization header at all.
  EXPECT_FALSE(server.requests()[0].headers.contains("authorization"));
  EXPECT_EQ(check("1.0.0").value(), downloaded.value());

  const auto missing =
      call(dispatcher, "download_plugin",
           args({{"slug", "crm"}, {"version", "2.0.0"}, {"bundleUrl", server.url("/gone.js")}}));
  // A non-2xx status becomes an error built from the status text, here 404 plus its reason phrase.
  EXPECT_EQ(missing.error(), "Download failed with status: 404 Not Found");
  // A failed plugin download leaves no cached bundle behind for that version.
  EXPECT_TRUE(check("2.0.0").value().isNull());
  const auto unsent = call(dispatcher, "download_plugin",
                           args({{"slug", "crm"}, {"version", "3"}, {"bundleUrl", "nope"}}));
  EXPECT_TRUE(unsent.error().startsWith("Failed to download plugin: "));

  // Removing one version leaves the slug's other versions in place. Removing with no version
  // deletes the whole slug. Removing a slug that was never cached still succeeds.
  writeFile(pluginRoot() + "/crm/0.9.0/bundle.js", "old");
  writeFile(pluginRoot() + "/hr/1.0.0/bundle.js", "hr");
  EXPECT_TRUE(
      call(dispatcher, "remove_plugin_cache", args({{"slug", "crm"}, {"version", "0.9.0"}})).ok());
  EXPECT_FALSE(QFileInfo::exists(pluginRoot() + "/crm/0.9.0"));
  EXPECT_TRUE(check("1.0.0").value().isString());
  EXPECT_TRUE(call(dispatcher, "remove_plugin_cache", args({{"slug", "crm"}})).ok());
  EXPECT_FALSE(QFileInfo::exists(pluginRoot() + "/crm"));
  EXPECT_TRUE(call(dispatcher, "remove_plugin_cache", args({{"slug", "never"}})).ok());
  EXPECT_EQ(filesUnder(pluginRoot()), QStringList{"hr/1.0.0/bundle.js"});
}

// An empty plugin root makes all three plugin commands fail with the same prefix, before any
// download is tried.
TEST(PluginCache, UnknownDataFolderFailsEveryPluginCommand) {
  QTemporaryDir temp;
  RecordingOpener opener;
  InlineExecutor executor;
  const Dispatcher dispatcher(filesCommands({temp.path(), QString(), temp.path()}, opener),
                              executor);
  for (const char* command : {"check_plugin_cache", "download_plugin", "remove_plugin_cache"}) {
    const auto outcome = call(dispatcher, command,
                              args({{"slug", "crm"}, {"version", "1"}, {"bundleUrl", "http://x"}}));
    EXPECT_TRUE(outcome.error().startsWith("Failed to get app data dir: ")) << command;
  }
}

TEST_F(FilesCommands, OpensExistingFilesAndWebAddressesAndCopiesFiles) {
  writeFile(downloads() + "/a b.pdf", "pdf");
  // A file named "--help" is reached through a path containing "..". The opener receives the
  // resolved absolute path, so the name never appears as a bare argument.
  writeFile(cacheRoot() + "/att-1/--help", "x");
  writeFile(temp.path() + "/outside/notes.txt", "notes");
  // The symbolic link is resolved, so the opener is given the link's target rather than the link
  // itself.
  QFile::link(temp.path() + "/outside/notes.txt", downloads() + "/link.txt");

  for (const QString& path :
       {downloads() + "/a b.pdf", cacheRoot() + "/att-1/../att-1/--help", downloads() + "/link.txt",
        QString("https://docs.example.com/start?x=1")}) {
    EXPECT_TRUE(call(dispatcher, "open_file", args({{"path", path}})).ok()) << path.toStdString();
  }
  // The opener only ever sees absolute, resolved paths or web addresses.
  EXPECT_EQ(opener.opened, (QStringList{downloads() + "/a b.pdf", cacheRoot() + "/att-1/--help",
                                        temp.path() + "/outside/notes.txt",
                                        "https://docs.example.com/start?x=1"}));

  // These are rejected by both open_file and save_file_as: a bare relative name, a javascript:
  // address, a file that does not exist, and a relative path.
  for (const QString& path : {QString("--help"), QString("javascript:alert(1)"),
                              temp.path() + "/missing.txt", QString("relative/a b.pdf")}) {
    const auto opened = call(dispatcher, "open_file", args({{"path", path}}));
    EXPECT_TRUE(opened.error().startsWith("Failed to open file: ")) << path.toStdString();
    const auto copied =
        call(dispatcher, "save_file_as", args({{"sourcePath", path}, {"defaultName", "copy.txt"}}));
    EXPECT_TRUE(copied.error().startsWith("Failed to save file: ")) << path.toStdString();
  }
  // The opener still holds exactly the four earlier targets, so no rejected path ever reached it.
  EXPECT_EQ(opener.opened.size(), 4);
  EXPECT_FALSE(QFileInfo::exists(downloads() + "/copy.txt"));

  // save_file_as accepts a source outside the app's own folders, as long as it is an existing
  // absolute path.
  const auto copied = call(
      dispatcher, "save_file_as",
      args({{"sourcePath", temp.path() + "/outside/notes.txt"}, {"defaultName", "notes.txt"}}));
  ASSERT_TRUE(copied.ok()) << copied.error().toStdString();
  EXPECT_EQ(copied.value().toString(), downloads() + "/notes.txt");

  // The opener's refusal text is passed through after the "Failed to open file: " prefix.
  opener.refusal = "no application knows this file";
  EXPECT_EQ(call(dispatcher, "open_file", args({{"path", downloads() + "/a b.pdf"}})).error(),
            "Failed to open file: no application knows this file");
}

// These checks run real programs. "true" exits with 0, which means success. "false" exits with 1,
// which is reported as a refusal. A program that does not exist fails to spawn, and the error
// carries the strerror text. A "sleep 1" that is still running when the 50 ms wait ends counts as
// accepted.
TEST(WaitingOpener, ReportsTheProgramsRefusal) {
  EXPECT_FALSE(WaitingOpener("true").open("/anything"));
  const auto refused = WaitingOpener("false").open("/anything");
  ASSERT_TRUE(refused);
  EXPECT_EQ(*refused, "false exited with status 1");
  const auto missing = WaitingOpener("/no/such/opener").open("/anything");
  ASSERT_TRUE(missing);
  EXPECT_TRUE(missing->contains("No such file or directory")) << missing->toStdString();
  // A long-running opener has accepted the target once the wait runs out.
  EXPECT_FALSE(WaitingOpener("sleep", std::chrono::milliseconds(50)).open("1"));
}

}  // namespace
}  // namespace velmora::files
