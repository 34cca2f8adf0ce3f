#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>

namespace velmora::proc {

struct ProcessResult {
  std::optional<QString> startError;  // set when the program could not be started or waited for
  int exitCode = -1;
  bool exitedNormally = false;
  QByteArray standardOutput;
  QByteArray standardError;

  bool succeeded() const { return !startError && exitedNormally && exitCode == 0; }
};

// Runs program (looked up on PATH) with an argument list, never through a shell, feeds it
// input on standard input and waits for it to end. A stop request kills it and ends the wait
// (startError then says so).
ProcessResult runProcess(const QString& program, const QStringList& arguments,
                         const QByteArray& input = {}, const std::stop_token& stop = {});

}  // namespace velmora::proc
