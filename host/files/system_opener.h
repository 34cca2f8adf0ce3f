#pragma once

#include "opener/opener.h"

#include <QString>

#include <chrono>

namespace velmora::files {

// Runs the opener program with the target as its only argument and waits for it to exit, so a
// refusal (a missing file, no handler) is reported. An opener that is still running after
// waitLimit has accepted the target (some desktops' openers stay with the application they
// started); it is left running and reaped in the background.
class WaitingOpener : public opener::Opener {
 public:
  explicit WaitingOpener(QString program,
                         std::chrono::milliseconds waitLimit = std::chrono::seconds(10));
  std::optional<QString> open(const QString& target) override;

 private:
  QString program_;
  std::chrono::milliseconds waitLimit_;
};

}  // namespace velmora::files
