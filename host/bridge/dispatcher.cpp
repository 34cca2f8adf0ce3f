#include "bridge/dispatcher.h"

#include <exception>

namespace velmora::bridge {

Dispatcher::Dispatcher(CommandList commands, Executor& executor)
    : commands_(std::move(commands)), executor_(executor) {
  for (qsizetype i = 0; i < static_cast<qsizetype>(commands_.size()); ++i) {
    index_.insert(commands_[static_cast<std::size_t>(i)].name, i);
  }
}

namespace {

CommandOutcome runGuarded(const Invocation& invocation, const CallContext& context,
                          const QString& name) {
  try {
    return invocation(context);
  } catch (const std::exception& error) {
    return CommandOutcome::failure(name + QStringLiteral(" failed: ") +
                                   QString::fromUtf8(error.what()));
  }
}

}  // namespace

void Dispatcher::dispatch(const QString& name, const QJsonObject& args, const CallContext& context,
                          const Completion& done) const {
  if (name.startsWith(QLatin1String("plugin:")) && name != QLatin1String(kOpenUrlCommand)) {
    done(CommandOutcome::failure(QStringLiteral("Command %1 not allowed by ACL").arg(name)));
    return;
  }
  const auto found = index_.constFind(name);
  if (found == index_.constEnd()) {
    done(CommandOutcome::failure(QStringLiteral("Command %1 not found").arg(name)));
    return;
  }
  const Command& command = commands_[static_cast<std::size_t>(found.value())];

  Invocation invocation;
  try {
    invocation = command.decode(ArgReader(name, args));
  } catch (const ArgumentError& error) {
    done(CommandOutcome::failure(QString::fromUtf8(error.what())));
    return;
  }

  CallContext call = context;
  call.stop = executor_.stopToken();
  if (command.runsOn == RunsOn::MainThread) {
    done(runGuarded(invocation, call, name));
    return;
  }
  executor_.runOnWorker(command.runsOn, [invocation = std::move(invocation), call, name, done] {
    done(runGuarded(invocation, call, name));
  });
}

}  // namespace velmora::bridge
