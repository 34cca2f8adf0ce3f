/*
 * Runs start-up work on its own pthread with a fixed large stack and a short name, then joins it,
 * blocking the caller throughout. Failing to create the thread, or an exception from the work,
 * ends the process with status 101.
 */
#include "app/startup_thread.h"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

namespace velmora::app {

namespace {

struct StartupWork {
  // Points at the caller's function; the caller joins the thread before the function goes away.
  const std::function<void()>* work = nullptr;
  bool failed = false;
};

void* startupEntry(void* raw) {
  auto* state = static_cast<StartupWork*>(raw);
  // The kernel keeps at most 15 characters of a thread name.
  const std::string shortName = std::string(kStartupThreadName).substr(0, 15);
  pthread_setname_np(pthread_self(), shortName.c_str());
  try {
    (*state->work)();
  } catch (...) {
    state->failed = true;
  }
  return nullptr;
}

}  // namespace

void runOnStartupThread(const std::function<void()>& work) {
  StartupWork state{&work, false};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, kStartupThreadStackBytes);
  pthread_t thread{};
  if (error == 0) {
    error = pthread_create(&thread, &attributes, startupEntry, &state);
  }
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    std::fprintf(stderr, "unable to create thread with 8MiB stack: %s (os error %d)\n",
                 std::strerror(error), error);
    std::exit(101);
  }
  // The flag is read only after the join.
  pthread_join(thread, nullptr);
  if (state.failed) {
    std::fputs("the generated application `Context` panicked during creation\n", stderr);
    std::exit(101);
  }
}

}  // namespace velmora::app
