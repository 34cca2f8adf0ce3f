#pragma once

#include <QThreadPool>

#include <functional>
#include <future>
#include <type_traits>

namespace velmora::runtime {

// Where command bodies run: a worker pool for command tasks and a separate pool for blocking
// file work, so long copies never starve the workers.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  Runtime(Runtime&&) = delete;
  Runtime& operator=(Runtime&&) = delete;

  void spawn(std::function<void()> task);

  // Runs work on the blocking pool and waits for its result.
  template <typename F>
  auto blocking(F work) -> std::invoke_result_t<F> {
    std::packaged_task<std::invoke_result_t<F>()> packaged(std::move(work));
    auto future = packaged.get_future();
    blockingPool_.start([&packaged] { packaged(); });
    return future.get();
  }

  // Waits a bounded time for running tasks; called after the event loop has ended.
  void shutdown();

 private:
  QThreadPool workers_;
  QThreadPool blockingPool_;
};

// Runs fn on the main (event-loop) thread and waits until it has run. Returns false, without
// running fn, when the event loop has ended, so a worker never hangs at shutdown.
bool runOnMainThread(const std::function<void()>& fn);

// Called once the event loop has returned: later and pending main-thread calls give up.
void markEventLoopFinished();

}  // namespace velmora::runtime
