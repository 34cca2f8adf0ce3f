/*
 * Tests the one-instance protocol inside one process, with a QCoreApplication and a temporary data
 * folder per test. The later launch runs on another thread, so that the first instance can answer
 * on this thread's event loop. Covers the hand-off, recovery from a crashed holder, a lock holder
 * that never listens, and a folder that cannot be created.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QLockFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace velmora::app {
namespace {

using namespace std::chrono_literals;
using Role = SingleInstance::Role;

class SingleInstanceTest : public ::testing::Test {
 protected:
  // The running instance answers on this thread's event loop, so a later launch is made on
  // another thread while this one spins.
  Role launchAgain(std::chrono::milliseconds limit = 5s) {
    std::future<Role> later = std::async(std::launch::async, [this, limit] {
      SingleInstance second(folder_.path());
      return second.claim({}, limit);
    });
    // Pumps events in 20 ms slices until the second claim returns. Without this the primary's
    // socket handler would never run, and the second launch would time out.
    while (later.wait_for(0ms) != std::future_status::ready) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return later.get();
  }

  // QCoreApplication keeps references to argc and argv, so they are members declared before it.
  int argc_ = 1;
  char name_[6] = "tests";
  char* argv_[2] = {name_, nullptr};
  QCoreApplication application_{argc_, argv_};
  QTemporaryDir folder_;
};

TEST_F(SingleInstanceTest, ALaterLaunchBringsTheRunningOneForwardAndEnds) {
  SingleInstance first(folder_.path());
  int activations = 0;
  ASSERT_EQ(first.claim([&activations] { ++activations; }), Role::Primary);

  EXPECT_EQ(launchAgain(), Role::HandedOff);
  EXPECT_EQ(launchAgain(), Role::HandedOff);
  EXPECT_EQ(activations, 2);
}

TEST_F(SingleInstanceTest, ALockAndSocketLeftByACrashedProcessDoNotBlockALaunch) {
  const QString lockPath = folder_.path() + "/instance.lock";
  // The child leaves with _exit, so neither the lock file nor the socket is cleaned up, which is
  // what a crash leaves behind.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Takes the lock and the socket, then dies without letting go of either.
    QLockFile lock(lockPath);
    QLocalServer server;
    const bool held = lock.tryLock(0) && server.listen(SingleInstance::socketName(folder_.path()));
    _exit(held ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(QFile::exists(lockPath));

  SingleInstance next(folder_.path());
  int activations = 0;
  // The dead owner's lock is stale, and listen removes the leftover socket before binding.
  ASSERT_EQ(next.claim([&activations] { ++activations; }), Role::Primary);
  EXPECT_EQ(launchAgain(), Role::HandedOff);
  EXPECT_EQ(activations, 1);
}

TEST_F(SingleInstanceTest, ARunningProcessThatDoesNotAnswerIsReported) {
  // This process holds the lock but never listens, so the second launch retries until its 300 ms
  // are used up.
  QLockFile heldByThisProcess(folder_.path() + "/instance.lock");
  ASSERT_TRUE(heldByThisProcess.tryLock(0));
  EXPECT_EQ(launchAgain(300ms), Role::NoAnswer);
}

TEST_F(SingleInstanceTest, AnUnwritableFolderStillLetsTheClientRun) {
  // mkpath fails under /proc, so this runs the path that has no lock.
  SingleInstance first(QStringLiteral("/proc/velmora-no-such-folder"));
  EXPECT_EQ(first.claim({}), Role::Primary);
}

}  // namespace
}  // namespace velmora::app
