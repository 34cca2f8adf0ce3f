#pragma once

#include "bridge/command.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <functional>

namespace velmora::bridge {

// Where decoded invocations run. The host uses the event loop and the runtime's pools; tests run
// everything inline.
class Executor {
 public:
  Executor() = default;
  virtual ~Executor() = default;
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;
  Executor(Executor&&) = delete;
  Executor& operator=(Executor&&) = delete;

  // pool is RunsOn::Worker or RunsOn::Waiting.
  virtual void runOnWorker(RunsOn pool, std::function<void()> task) = 0;
  // Requested when the host quits; handed to every command in its CallContext.
  virtual std::stop_token stopToken() const = 0;
};

// The shell's own command groups: names beginning "plugin:". Only this one is granted.
inline constexpr const char* kOpenUrlCommand = "plugin:opener|open_url";

using Completion = std::function<void(const CommandOutcome&)>;

// Routes one call by name: permission check for shell commands, exact lookup in the table,
// argument decoding, then the command body on its thread. Holds no state between calls.
class Dispatcher {
 public:
  Dispatcher(CommandList commands, Executor& executor);

  // Main-thread commands complete before dispatch returns; the others complete later, on a
  // thread of their pool.
  void dispatch(const QString& name, const QJsonObject& args, const CallContext& context,
                const Completion& done) const;

  bool has(const QString& name) const { return index_.contains(name); }

 private:
  CommandList commands_;
  QHash<QString, qsizetype> index_;
  Executor& executor_;
};

}  // namespace velmora::bridge
