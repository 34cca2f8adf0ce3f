#include "files/child_process.h"

#include "runtime/stoppable_wait.h"

#include <QProcess>

namespace velmora::proc {

ProcessResult runProcess(const QString& program, const QStringList& arguments,
                         const QByteArray& input, const std::stop_token& stop) {
  ProcessResult result;
  // First: on a thread not started by Qt, the wait's loop is what gives the process's
  // notifiers an event dispatcher to register with.
  runtime::StoppableWait ended(stop);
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
  QObject::connect(&process, &QProcess::finished, ended.context(), [&ended] { ended.finish(); });
  if (ended.wait() == runtime::WaitEnd::Stopped) {
    process.kill();
    process.waitForFinished(1000);
    result.startError = runtime::quittingText();
    return result;
  }
  result.exitedNormally = process.exitStatus() == QProcess::NormalExit;
  result.exitCode = process.exitCode();
  result.standardOutput = process.readAllStandardOutput();
  result.standardError = process.readAllStandardError();
  return result;
}

}  // namespace velmora::proc
