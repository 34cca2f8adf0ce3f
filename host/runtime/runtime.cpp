/*
 * Implements the three thread pools and the wait for main-thread calls. shutdown requests the
 * shared stop, drops queued pool work and waits on every pool against one deadline.
 * runOnMainThread posts a function to the application's thread and polls for its completion,
 * giving up once markEventLoopFinished has been called.
 */
#include "runtime/runtime.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace velmora::runtime {

namespace {

// Set after the event loop has returned; read from any thread by runOnMainThread.
std::atomic<bool> gEventLoopFinished{false};

// Shared by the waiting caller and the queued lambda, so whichever outlives the other still has
// valid state. abandoned tells a late lambda that the caller's fn may be gone.
struct MainThreadCall {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool abandoned = false;
};

}  // namespace

Runtime::Runtime() {
  workers_.setObjectName(QStringLiteral("velmora-worker"));
  workers_.setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
  // Waiting threads mostly sleep; the cap only bounds a runaway page.
  waiting_.setObjectName(QStringLiteral("velmora-waiting"));
  waiting_.setMaxThreadCount(64);
  blockingPool_.setObjectName(QStringLiteral("velmora-blocking"));
  blockingPool_.setMaxThreadCount(32);
}

Runtime::~Runtime() { shutdown(std::chrono::seconds(2)); }

void Runtime::spawn(std::function<void()> task) { workers_.start(std::move(task)); }

void Runtime::spawnWaiting(std::function<void()> task) { waiting_.start(std::move(task)); }

bool Runtime::shutdown(std::chrono::milliseconds grace) {
  stop_.request_stop();
  workers_.clear();
  waiting_.clear();
  // Queued blocking work stays: a waiting task is blocked on its result.
  const QDeadlineTimer deadline(grace);
  bool stopped = true;
  for (QThreadPool* pool : {&workers_, &waiting_, &blockingPool_}) {
    // All pools share one deadline: with 2 s of grace, a first pool that takes 1.5 s leaves the
    // rest 0.5 s. The wait comes before the && so every pool is waited for even after one has
    // failed.
    stopped = pool->waitForDone(static_cast<int>(deadline.remainingTime())) && stopped;
  }
  return stopped;
}

void markEventLoopFinished() { gEventLoopFinished = true; }

bool runOnMainThread(const std::function<void()>& fn) {
  auto* app = QCoreApplication::instance();
  if (app == nullptr || gEventLoopFinished) {
    return false;
  }
  if (QThread::currentThread() == app->thread()) {
    fn();
    return true;
  }
  auto call = std::make_shared<MainThreadCall>();
  QMetaObject::invokeMethod(
      app,
      [call, &fn] {
        std::lock_guard lock(call->mutex);
        if (call->abandoned) {
          return;  // the waiting worker gave up; fn's captures may be gone
        }
        fn();
        call->finished = true;
        call->done.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(call->mutex);
  while (!call->finished) {
    if (gEventLoopFinished) {
      call->abandoned = true;
      return false;
    }
    // Wakes every 50 ms to recheck the event-loop flag, since nothing notifies when the loop ends.
    call->done.wait_for(lock, std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace velmora::runtime
