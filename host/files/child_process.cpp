#include "files/child_process.h"

#include <QProcess>

namespace velmora::proc {

ProcessResult runProcess(const QString& program, const QStringList& arguments,
                         const QByteArray& input) {
  ProcessResult result;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  process.start();
  if (!process.waitForStarted(-1)) {
    result.startError = process.errorString();
    return result;
  }
  if (!input.isEmpty()) {
    process.write(input);
  }
  process.closeWriteChannel();
  if (!process.waitForFinished(-1)) {
    result.startError = process.errorString();
    return result;
  }
  result.exitedNormally = process.exitStatus() == QProcess::NormalExit;
  result.exitCode = process.exitCode();
  result.standardOutput = process.readAllStandardOutput();
  result.standardError = process.readAllStandardError();
  return result;
}

}  // namespace velmora::proc
