/*
 * Launches an external program with the target as its only argument, with standard input and
 * output redirected to /dev/null. It then polls the child until it exits, the wait limit passes or
 * quitting is requested. A zero exit, or a program still running at the deadline, counts as
 * acceptance. Otherwise the exit status or spawn error is returned as text.
 */
#include "files/system_opener.h"

#include "runtime/stoppable_wait.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace velmora::files {

namespace {

QString describeStatus(int status) {
  if (WIFEXITED(status)) {
    return QStringLiteral("exited with status %1").arg(WEXITSTATUS(status));
  }
  if (WIFSIGNALED(status)) {
    return QStringLiteral("killed by signal %1").arg(WTERMSIG(status));
  }
  return QStringLiteral("ended abnormally");
}

}  // namespace

WaitingOpener::WaitingOpener(QString program, std::chrono::milliseconds waitLimit,
                             std::stop_token quitting)
    : program_(std::move(program)), waitLimit_(waitLimit), quitting_(std::move(quitting)) {}

std::optional<QString> WaitingOpener::open(const QString& target) {
  QByteArray program = program_.toLocal8Bit();
  QByteArray argument = target.toLocal8Bit();
  // The target is passed as one argv entry with no shell in between, so spaces and leading dashes
  // are not reinterpreted by a shell.
  std::vector<char*> argv{program.data(), argument.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                     fd == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
  }
  pid_t pid = 0;
  // posix_spawnp searches PATH for a bare program name. It returns its error number directly
  // instead of setting errno.
  const int spawnError =
      posix_spawnp(&pid, program.constData(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    return QStringLiteral("cannot run %1: %2")
        .arg(program_, QString::fromLocal8Bit(std::strerror(spawnError)));
  }

  const auto deadline = std::chrono::steady_clock::now() + waitLimit_;
  int status = 0;
  while (true) {
    // WNOHANG lets the loop check for quitting and the deadline every 10 ms instead of blocking
    // inside waitpid.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      break;
    }
    // An interrupted waitpid is simply retried on the next pass.
    if (done < 0 && errno != EINTR) {
      return QStringLiteral("cannot wait for %1: %2")
          .arg(program_, QString::fromLocal8Bit(std::strerror(errno)));
    }
    const bool quitting = quitting_.stop_requested();
    if (quitting || std::chrono::steady_clock::now() >= deadline) {
      // The detached thread collects the child when it eventually exits, so it does not remain as
      // a zombie after this call returns.
      std::thread([pid] {
        int ignored = 0;
        waitpid(pid, &ignored, 0);
      }).detach();
      // Reaching the deadline returns no error, meaning the program is taken to have accepted the
      // target; quitting returns the quitting text.
      return quitting ? std::optional(runtime::quittingText()) : std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    return std::nullopt;
  }
  return program_ + u' ' + describeStatus(status);
}

}  // namespace velmora::files
