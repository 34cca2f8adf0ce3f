#pragma once

#include "bridge/command.h"

#include <QString>

#include <utility>

namespace velmora::bridge {

// A command with no arguments.
inline Command commandWithoutArgs(QString name, RunsOn runsOn,
                                  std::function<CommandOutcome(const CallContext&)> body) {
  return Command{std::move(name), runsOn,
                 [body = std::move(body)](const ArgReader&) -> Invocation { return body; }};
}

// Body of a command whose platform work is not part of this build yet.
inline Invocation unavailable(const QString& name) {
  return [name](const CallContext&) {
    return CommandOutcome::failure(name + QStringLiteral(" is not available in this build"));
  };
}

}  // namespace velmora::bridge
