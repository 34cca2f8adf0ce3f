#pragma once

#include <QThreadPool>

#include <chrono>
#include <functional>
#include <future>
#include <stop_token>
#include <type_traits>

namespace velmora::runtime {

// Where command bodies run. Three pools, so no kind of work can take the threads of another:
// - workers: commands that finish on their own in bounded time (capture, location, windows);
// - waiting: commands that wait on a person, a browser, a server or a helper program for as long
//   as those take (sign-in, downloads, the fingerprint prompt, the opener);
// - blocking: file copies and writes, waited for by the commands that start them.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  Runtime(Runtime&&) = delete;
  Runtime& operator=(Runtime&&) = delete;

  void spawn(std::function<void()> task);
  void spawnWaiting(std::function<void()> task);

  // Runs work on the blocking pool and waits for its result.
  template <typename F>
  auto blocking(F work) -> std::invoke_result_t<F> {
    std::packaged_task<std::invoke_result_t<F>()> packaged(std::move(work));
    auto future = packaged.get_future();
    blockingPool_.start([&packaged] { packaged(); });
    return future.get();
  }

  // Requested when the host quits; every wait of a running task watches it and gives up.
  std::stop_token stopToken() const { return stop_.get_token(); }

  // Asks running tasks to stop, drops the ones that have not started and waits up to grace for
  // the rest. False when some task is still running afterwards: whatever it uses must then
  // outlive it.
  bool shutdown(std::chrono::milliseconds grace);

 private:
  std::stop_source stop_;
  QThreadPool workers_;
  QThreadPool waiting_;
  QThreadPool blockingPool_;
};

// Runs fn on the main (event-loop) thread and waits until it has run. Returns false, without
// running fn, when the event loop has ended, so a worker never hangs at shutdown.
bool runOnMainThread(const std::function<void()>& fn);

// Called once the event loop has returned: later and pending main-thread calls give up.
void markEventLoopFinished();

}  // namespace velmora::runtime
