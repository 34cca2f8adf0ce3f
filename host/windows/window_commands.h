#pragma once

#include "bridge/command.h"

#include <QSize>
#include <QString>

#include <chrono>
#include <optional>

namespace velmora::windows {

inline constexpr const char* kMainWindowLabel = "main";

struct WindowSpec {
  QString label;
  QString title;
  QString page;  // address relative to the application's origin, e.g. "index.html?mode=fresh"
  QSize size{1200, 800};
  QSize minimumSize{800, 600};
};

// The window operations commands need. Implementations are safe to call from any thread.
class WindowService {
 public:
  WindowService() = default;
  virtual ~WindowService() = default;
  WindowService(const WindowService&) = delete;
  WindowService& operator=(const WindowService&) = delete;
  WindowService(WindowService&&) = delete;
  WindowService& operator=(WindowService&&) = delete;

  // Returns the reason on failure.
  virtual std::optional<QString> openWindow(const WindowSpec& spec) = 0;
  virtual std::optional<QString> setWindowTitle(const QString& label, const QString& title) = 0;
  // Show, un-minimise, focus and request attention; a missing main window is no error.
  virtual void bringMainWindowToFront() = 0;
};

// "velmora-" + 16 hex digits derived from the clock (not a real UUID).
QString newWindowLabel(std::chrono::nanoseconds sinceEpoch);

WindowSpec newWindowSpec(const QString& label, const QString& mode,
                         const std::optional<QString>& sessionJson);

bridge::CommandList windowCommands(WindowService& service);

}  // namespace velmora::windows
