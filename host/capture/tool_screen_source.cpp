#include "capture/screen_source.h"

#include "files/child_process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <limits>
#include <optional>

namespace velmora::capture {

using bridge::CommandOutcome;

namespace {

// An unsigned 32-bit decimal: digits only, one optional leading "+", no overflow.
std::optional<quint32> readU32(QStringView text) {
  if (text.startsWith(u'+')) {
    text = text.mid(1);
  }
  if (text.isEmpty()) {
    return std::nullopt;
  }
  quint64 value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<quint64>(c.unicode() - u'0');
    if (value > std::numeric_limits<quint32>::max()) {
      return std::nullopt;
    }
  }
  return static_cast<quint32>(value);
}

class ToolScreenSource : public ScreenSource {
 public:
  // Each capture gets its own file, so overlapping captures never read each other's picture.
  CommandOutcome captureFrame() override {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/velmora_screen_capture_XXXXXX.jpg"));
    if (!file.open()) {
      return CommandOutcome::failure(QStringLiteral("screencapture failed: ") + file.errorString());
    }
    file.close();
    const auto run =
        proc::runProcess(QStringLiteral("screencapture"),
                         {QStringLiteral("-x"), QStringLiteral("-C"), QStringLiteral("-t"),
                          QStringLiteral("jpg"), file.fileName()});
    if (run.startError) {
      return CommandOutcome::failure(QStringLiteral("screencapture failed: ") + *run.startError);
    }
    if (!run.succeeded()) {
      return CommandOutcome::failure(QStringLiteral(
          "screencapture command failed. Grant Screen Recording permission in System Settings."));
    }
    QFile picture(file.fileName());
    if (!picture.open(QIODevice::ReadOnly)) {
      return CommandOutcome::failure(QStringLiteral("Failed to read screenshot: ") +
                                     picture.errorString());
    }
    return CommandOutcome::successText(picture.readAll().toBase64());
  }

  CommandOutcome screenSize() override {
    const auto run =
        proc::runProcess(QStringLiteral("system_profiler"),
                         {QStringLiteral("SPDisplaysDataType"), QStringLiteral("-json")});
    if (run.startError) {
      return CommandOutcome::failure(QStringLiteral("Failed to get display info: ") +
                                     *run.startError);
    }
    return sizeResult(parseDisplayReport(run.standardOutput));
  }
};

}  // namespace

QSize parseDisplayReport(const QByteArray& report) {
  const QJsonDocument document = QJsonDocument::fromJson(report);
  const QJsonValue displays = document.object().value(QLatin1String("SPDisplaysDataType"));
  const QJsonValue drivers =
      displays.toArray().first().toObject().value(QLatin1String("spdisplays_ndrvs"));
  const QJsonValue resolution =
      drivers.toArray().first().toObject().value(QLatin1String("_spdisplays_resolution"));
  if (!resolution.isString()) {
    return kDefaultScreenSize;
  }
  const QStringList parts = resolution.toString().split(QStringLiteral(" x "));
  if (parts.size() < 2) {
    return kDefaultScreenSize;
  }
  const QString height = parts[1].trimmed();
  const auto w = readU32(parts[0].trimmed());
  const auto h = readU32(
      QStringView(height).left(height.indexOf(u' ') < 0 ? height.size() : height.indexOf(u' ')));
  if (!w || !h || *w > static_cast<quint32>(std::numeric_limits<int>::max()) ||
      *h > static_cast<quint32>(std::numeric_limits<int>::max())) {
    return kDefaultScreenSize;
  }
  return {static_cast<int>(*w), static_cast<int>(*h)};
}

CommandOutcome sizeResult(QSize size) {
  return CommandOutcome::success(QJsonArray{size.width(), size.height()});
}

std::unique_ptr<ScreenSource> makeToolScreenSource() {
  return std::make_unique<ToolScreenSource>();
}

std::unique_ptr<ScreenSource> makeSystemScreenSource() {
#ifdef __APPLE__
  return makeToolScreenSource();
#else
  return makeX11ScreenSource();
#endif
}

}  // namespace velmora::capture
