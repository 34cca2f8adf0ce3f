#pragma once

#include <cstddef>
#include <functional>

namespace velmora::app {

inline constexpr const char* kStartupThreadName = "generated application context creation";
inline constexpr std::size_t kStartupThreadStackBytes = std::size_t{8} * 1024 * 1024;

// Runs work on a short-lived thread with an 8 MiB stack and waits for it. A thread that cannot
// be created, or work that throws, ends the process with status 101 and the start-up message.
void runOnStartupThread(const std::function<void()>& work);

}  // namespace velmora::app
