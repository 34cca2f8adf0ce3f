#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QString>

#include <stop_token>

namespace velmora::runtime {

// Why a wait ended.
enum class WaitEnd { Finished, TimedOut, Stopped };

// Why a wait was given up when the host quits.
inline QString quittingText() { return QStringLiteral("the application is quitting"); }

// An event loop on the calling (worker) thread for one wait on sockets, replies or processes:
// it runs until finish() is called from one of the thread's handlers, the deadline passes or
// stop is requested from any thread.
class StoppableWait {
 public:
  explicit StoppableWait(std::stop_token stop) : stop_(std::move(stop)) {}

  // Call from a handler on this thread; ends the running wait.
  void finish() {
    finished_ = true;
    loop_.quit();
  }
  bool finished() const { return finished_; }
  // Context object for the connections that call finish(): they end with the wait.
  QObject* context() { return &loop_; }

  WaitEnd wait(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

 private:
  std::stop_token stop_;
  QEventLoop loop_;
  bool finished_ = false;
};

}  // namespace velmora::runtime
