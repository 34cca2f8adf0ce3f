#pragma once

#include "bridge/arg_reader.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <stop_token>
#include <utility>
#include <vector>

namespace velmora::bridge {

// What a finished command settles its promise with: a JSON result or one error string.
class CommandOutcome {
 public:
  static CommandOutcome success(QJsonValue value = QJsonValue(QJsonValue::Null)) {
    return CommandOutcome(true, std::move(value), {}, {});
  }
  // A string result given as UTF-8 bytes (screen frames, file text): large ones reach the page
  // without ever becoming a QString or a JSON value, which would copy them several times.
  static CommandOutcome successText(QByteArray utf8) {
    return CommandOutcome(true, {}, {}, std::move(utf8));
  }
  static CommandOutcome failure(QString message) {
    return CommandOutcome(false, {}, std::move(message), {});
  }

  bool ok() const { return ok_; }
  bool isText() const { return !text_.isNull(); }
  const QByteArray& text() const { return text_; }
  QJsonValue value() const { return isText() ? QJsonValue(QString::fromUtf8(text_)) : value_; }
  const QString& error() const { return error_; }

 private:
  CommandOutcome(bool ok, QJsonValue value, QString error, QByteArray text)
      : ok_(ok), value_(std::move(value)), error_(std::move(error)), text_(std::move(text)) {}

  bool ok_;
  QJsonValue value_;
  QString error_;
  QByteArray text_;
};

// Who called: the label of the window whose page made the call; and the host's stop request,
// which every wait of a running command watches so that quitting never waits for it.
struct CallContext {
  QString windowLabel;
  std::stop_token stop = {};
};

// MainThread: synchronously on the event loop. Worker: commands that end on their own in bounded
// time. Waiting: commands that wait on a person, a browser, a server or a helper program; they
// have threads of their own, so they never hold up the workers.
enum class RunsOn { MainThread, Worker, Waiting };

// A decoded call, ready to run where its command says.
using Invocation = std::function<CommandOutcome(const CallContext&)>;

struct Command {
  QString name;
  RunsOn runsOn;
  // Reads and checks every argument up front (throws ArgumentError) so that nothing of the
  // command runs on bad input; returns the bound call.
  std::function<Invocation(const ArgReader&)> decode;
};

using CommandList = std::vector<Command>;

// Runs long file work (copies, writes, removals) on the runtime's blocking pool and waits for it.
using BlockingRunner = std::function<CommandOutcome(const std::function<CommandOutcome()>&)>;

}  // namespace velmora::bridge
