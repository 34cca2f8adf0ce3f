#pragma once

#include "bridge/command.h"

#include <QString>

#include <optional>

namespace velmora::opener {

// Hands an address or a file to the desktop's default handler.
class Opener {
 public:
  Opener() = default;
  virtual ~Opener() = default;
  Opener(const Opener&) = delete;
  Opener& operator=(const Opener&) = delete;
  Opener(Opener&&) = delete;
  Opener& operator=(Opener&&) = delete;

  // Returns the reason on failure.
  virtual std::optional<QString> open(const QString& target) = 0;
};

// Starts the platform's opener program ("xdg-open" on Linux, "/usr/bin/open" on macOS) with the
// target as its single argument; no shell is involved.
class ProcessOpener : public Opener {
 public:
  explicit ProcessOpener(QString program = defaultProgram());
  std::optional<QString> open(const QString& target) override;
  static QString defaultProgram();

 private:
  QString program_;
};

// Only addresses of these schemes may be opened from a page.
bool isOpenableUrl(const QString& url);

// The shell's open-URL command that pages may call (link interception uses it).
bridge::Command openUrlCommand(Opener& opener);

}  // namespace velmora::opener
