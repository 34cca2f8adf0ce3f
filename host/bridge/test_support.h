#pragma once

#include "bridge/dispatcher.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace velmora::bridge::testing {

// Runs worker commands inline and remembers that it did; stop plays the host quitting.
class InlineExecutor : public Executor {
 public:
  void runOnWorker(RunsOn pool, std::function<void()> task) override {
    ++(pool == RunsOn::Waiting ? waitingTasks : workerTasks);
    task();
  }
  std::stop_token stopToken() const override { return stop.get_token(); }

  int workerTasks = 0;
  int waitingTasks = 0;
  std::stop_source stop;
};

inline QJsonObject json(const char* text) {
  return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Dispatches and returns the outcome (all executors used in tests complete inline).
inline CommandOutcome call(const Dispatcher& dispatcher, const QString& name,
                           const QJsonObject& args = {}, const QString& window = "main") {
  std::optional<CommandOutcome> outcome;
  dispatcher.dispatch(name, args, CallContext{window},
                      [&outcome](const CommandOutcome& result) { outcome = result; });
  return outcome.value();
}

}  // namespace velmora::bridge::testing
