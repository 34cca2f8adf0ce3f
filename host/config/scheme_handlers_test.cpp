/*
 * Checks that plugin cache resolution serves a real file inside the cache. It also checks that
 * every path that escapes the cache is refused, whether by dot segments, backslashes, symlinks,
 * empty segments or a missing leading slash, as are directories and missing files.
 */
#include "config/scheme_handlers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velmora::config {
namespace {

void writeFile(const QString& path, const QByteArray& content) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(content);
}

TEST(PluginCacheResolution, OnlyFilesInsideTheCacheAreServed) {
  QTemporaryDir sandbox;
  ASSERT_TRUE(sandbox.isValid());
  const QString root = sandbox.filePath("plugins");
  writeFile(root + "/crm/1.0.0/bundle.js", "export default 1;");
  writeFile(sandbox.filePath("secret.txt"), "secret");
  // Two symlinks inside the cache point out of it, one to a file and one to the sandbox folder, so
  // canonical resolution must refuse both.
  ASSERT_TRUE(QFile::link(sandbox.filePath("secret.txt"), root + "/crm/1.0.0/escape.js"));
  ASSERT_TRUE(QFile::link(sandbox.path(), root + "/crm/outside"));

  const auto served = resolveInside(root, "/crm/1.0.0/bundle.js");
  ASSERT_TRUE(served.has_value());
  EXPECT_TRUE(served->endsWith("/crm/1.0.0/bundle.js"));

  for (const char* path :
       {"/../secret.txt", "/crm/../../secret.txt", "/crm/1.0.0/escape.js",
        "/crm/outside/secret.txt", "/crm/1.0.0", "/crm//1.0.0/bundle.js", "/crm/./1.0.0/bundle.js",
        "crm/1.0.0/bundle.js", "/crm/1.0.0/missing.js", R"(/crm\..\..\secret.txt)", ""}) {
    EXPECT_FALSE(resolveInside(root, QString::fromLatin1(path)).has_value()) << path;
  }
  // A root that does not exist refuses every path.
  EXPECT_FALSE(resolveInside(sandbox.filePath("no-such-root"), "/crm/1.0.0/bundle.js").has_value());
}

}  // namespace
}  // namespace velmora::config
