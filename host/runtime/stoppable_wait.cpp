#include "runtime/stoppable_wait.h"

#include <QTimer>

#include <atomic>

namespace velmora::runtime {

WaitEnd StoppableWait::wait(QDeadlineTimer deadline) {
  if (finished_) {
    return WaitEnd::Finished;
  }
  std::atomic<bool> stopped{false};
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5% early
  QObject::connect(&timer, &QTimer::timeout, &loop_, [this, &timedOut] {
    timedOut = true;
    loop_.quit();
  });
  if (!deadline.isForever()) {
    timer.start(static_cast<int>(deadline.remainingTime()));
  }
  {
    // Runs on the thread that requests the stop (or here, when it already was): the quit is
    // posted to the loop, which only its own thread may end. The callback is unregistered, and
    // waited for if it is running, before the loop goes away.
    const std::stop_callback onStop(stop_, [this, &stopped] {
      stopped = true;
      QMetaObject::invokeMethod(
          &loop_, [this] { loop_.quit(); }, Qt::QueuedConnection);
    });
    loop_.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (finished_) {
    return WaitEnd::Finished;
  }
  return stopped ? WaitEnd::Stopped : timedOut ? WaitEnd::TimedOut : WaitEnd::Finished;
}

}  // namespace velmora::runtime
