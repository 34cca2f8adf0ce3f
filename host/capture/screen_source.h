#pragma once

#include "bridge/command.h"

#include <QByteArray>
#include <QSize>

#include <memory>

namespace velmora::capture {

// Where screenshots and the screen size come from. Results and failures are already the
// commands' own: a base64 JPEG string, and [width, height].
class ScreenSource {
 public:
  ScreenSource() = default;
  virtual ~ScreenSource() = default;
  ScreenSource(const ScreenSource&) = delete;
  ScreenSource& operator=(const ScreenSource&) = delete;
  ScreenSource(ScreenSource&&) = delete;
  ScreenSource& operator=(ScreenSource&&) = delete;

  virtual bridge::CommandOutcome captureFrame() = 0;
  virtual bridge::CommandOutcome screenSize() = 0;
};

inline constexpr QSize kDefaultScreenSize{1920, 1080};

// Reads the first display's resolution from a `system_profiler SPDisplaysDataType -json`
// report; the default size when the report is unusable in any way.
QSize parseDisplayReport(const QByteArray& report);

// The X11 display: shared-memory capture of the root window, encoded in-process.
std::unique_ptr<ScreenSource> makeX11ScreenSource();
// The macOS tools `screencapture` and `system_profiler`, looked up on PATH.
std::unique_ptr<ScreenSource> makeToolScreenSource();
// The source of this build's platform.
std::unique_ptr<ScreenSource> makeSystemScreenSource();

// [width, height] as the commands answer it.
bridge::CommandOutcome sizeResult(QSize size);

}  // namespace velmora::capture
