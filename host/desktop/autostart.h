#pragma once

#include "bridge/command.h"

#include <QString>

#include <optional>

namespace velmora::desktop {

// Starting the client when the user logs in, as an XDG autostart entry: a desktop entry named
// after the application's identifier in the user's autostart folder.
class Autostart {
 public:
  // `folder`: the autostart folder ($XDG_CONFIG_HOME/autostart when empty); `executable`: the
  // program the entry starts.
  Autostart(QString folder, QString executable);

  QString entryPath() const;
  // On when the entry exists and is not hidden or disabled.
  bool isEnabled() const;
  // Writes or removes the entry; the reason when that failed.
  std::optional<QString> setEnabled(bool enabled) const;

 private:
  QString folder_;
  QString executable_;
};

// The user's autostart folder.
QString defaultAutostartFolder();

// The entry's text for a program path, quoted as desktop entries require.
QString autostartEntry(const QString& executable);

// "get_launch_at_login" and "set_launch_at_login" {enabled}: both answer whether it is on.
bridge::CommandList autostartCommands(const Autostart& autostart);

}  // namespace velmora::desktop
