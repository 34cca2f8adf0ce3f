#include "runtime/runtime.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace velmora::runtime {

namespace {

std::atomic<bool> gEventLoopFinished{false};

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
  blockingPool_.setObjectName(QStringLiteral("velmora-blocking"));
  blockingPool_.setMaxThreadCount(32);
}

Runtime::~Runtime() { shutdown(); }

void Runtime::spawn(std::function<void()> task) { workers_.start(std::move(task)); }

void Runtime::shutdown() {
  constexpr int kGraceMs = 2000;
  workers_.waitForDone(kGraceMs);
  blockingPool_.waitForDone(kGraceMs);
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
    call->done.wait_for(lock, std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace velmora::runtime
