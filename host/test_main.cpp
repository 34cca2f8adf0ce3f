// Test entry: every run gets a private home and XDG folders, so tests never touch the user's
// caches, downloads or plugin bundles.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const QTemporaryDir home;
  if (!home.isValid()) {
    return 1;
  }
  const QByteArray root = home.path().toUtf8();
  for (const auto& [name, folder] :
       {std::pair{"HOME", ""}, std::pair{"XDG_DATA_HOME", "/data"},
        std::pair{"XDG_CACHE_HOME", "/cache"}, std::pair{"XDG_CONFIG_HOME", "/config"}}) {
    const QByteArray path = root + folder;
    QDir().mkpath(QString::fromUtf8(path));
    setenv(name, path.constData(), 1);
  }
  return RUN_ALL_TESTS();
}
