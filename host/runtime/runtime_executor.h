/*
 * Maps the dispatcher's pool choice onto the runtime: Waiting goes to the waiting pool, every
 * other value to the worker pool, and the dispatcher watches the runtime's stop token. The runtime
 * must outlive the executor.
 */
#pragma once

#include "bridge/dispatcher.h"
#include "runtime/runtime.h"

namespace velmora::runtime {

// The dispatcher's executor over the runtime's pools.
class RuntimeExecutor : public bridge::Executor {
 public:
  explicit RuntimeExecutor(Runtime& runtime) : runtime_(runtime) {}

  void runOnWorker(bridge::RunsOn pool, std::function<void()> task) override {
    if (pool == bridge::RunsOn::Waiting) {
      runtime_.spawnWaiting(std::move(task));
    } else {
      runtime_.spawn(std::move(task));
    }
  }
  std::stop_token stopToken() const override { return runtime_.stopToken(); }

 private:
  Runtime& runtime_;
};

}  // namespace velmora::runtime
