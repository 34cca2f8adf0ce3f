#pragma once

// Test helper: stand-in executables in a temporary folder put first on PATH for the test's
// lifetime, so code that runs system tools by name runs these instead.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

namespace velmora::testing {

class StandInTools {
 public:
  StandInTools() : savedPath_(qgetenv("PATH")) {
    qputenv("PATH", QFile::encodeName(dir_.path()) + ":/usr/bin:/bin");
  }
  ~StandInTools() { qputenv("PATH", savedPath_); }
  StandInTools(const StandInTools&) = delete;
  StandInTools& operator=(const StandInTools&) = delete;
  StandInTools(StandInTools&&) = delete;
  StandInTools& operator=(StandInTools&&) = delete;

  // Writes an executable shell script; body runs under /bin/sh.
  void add(const QString& name, const QByteArray& body) const {
    QFile file(path(name));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  QString path(const QString& name) const { return dir_.path() + u'/' + name; }
  QString dir() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
  QByteArray savedPath_;
};

}  // namespace velmora::testing
