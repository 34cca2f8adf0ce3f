#pragma once

#include "opener/opener.h"

#include <QString>

#include <chrono>
#include <stop_token>

namespace velmora::files {

inline constexpr std::chrono::milliseconds kOpenerWaitLimit = std::chrono::seconds(10);

// Runs the opener program with the target as its only argument and waits for it to exit, so a
// refusal (a missing file, no handler) is reported. An opener that is still running after
// waitLimit has accepted the target (some desktops' openers stay with the application they
// started); it is left running and reaped in the background, as it is when quitting (a stop
// request on quitting) ends the wait early.
class WaitingOpener : public opener::Opener {
 public:
  explicit WaitingOpener(QString program, std::chrono::milliseconds waitLimit = kOpenerWaitLimit,
                         std::stop_token quitting = {});
  std::optional<QString> open(const QString& target) override;

 private:
  QString program_;
  std::chrono::milliseconds waitLimit_;
  std::stop_token quitting_;
};

}  // namespace velmora::files
