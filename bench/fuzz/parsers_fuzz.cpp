// libFuzzer target for the parsers that read outside input: the OAuth redirect request, file
// name components, the display report, the location answers and the input-event arguments.
// The first byte picks the parser; the rest is its input. Built and run by bench/fuzz/run.sh.

#include "bridge/arg_reader.h"
#include "capture/screen_source.h"
#include "files/path_rules.h"
#include "input/input_events.h"
#include "location/location_commands.h"
#include "oauth/google_flow.h"

#include <QDir>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

namespace {

void checkComponent(const QByteArray& bytes) {
  using velmora::files::componentProblem;
  const QString name = QString::fromUtf8(bytes);
  if (componentProblem(name)) {
    return;
  }
  // An accepted name stays one component inside its folder, numbered or not.
  const QString root = QStringLiteral("/cache/velmora/files");
  for (const int n : {0, 1, 12}) {
    const QString numbered = velmora::files::numberedName(name, n);
    if (componentProblem(numbered)) {
      std::abort();
    }
    const QString joined = QDir::cleanPath(root + u'/' + numbered);
    if (!joined.startsWith(root + u'/') || joined.mid(root.size() + 1).contains(u'/')) {
      std::abort();
    }
  }
}

void checkInputArguments(const QByteArray& bytes) {
  using namespace velmora;
  const QJsonObject args = QJsonDocument::fromJson(bytes).object();
  const bridge::ArgReader reader(QStringLiteral("inject_mouse_click"), args);
  try {
    reader.record("event", "MouseClickEvent", input::decodeMouseClickEvent);
    reader.record("event", "KeyEvent", input::decodeKeyEvent);
    reader.record("event", "MouseScrollEvent", input::decodeMouseScrollEvent);
  } catch (const bridge::ArgumentError&) {
    // refusals are the expected answer to bad input
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): fuzzer bytes
  const QByteArray input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  switch (data[0] % 5) {
    case 0: {
      const auto parameters = velmora::oauth::redirectParameters(input);
      for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        if (it.key().contains(u'&') || it.key().contains(u'=')) {
          std::abort();
        }
      }
      break;
    }
    case 1:
      checkComponent(input);
      break;
    case 2: {
      const QSize size = velmora::capture::parseDisplayReport(input);
      if (size.width() < 0 || size.height() < 0) {
        std::abort();
      }
      break;
    }
    case 3:
      velmora::location::parsePrimaryAnswer(input);
      velmora::location::parseSecondaryAnswer(input);
      break;
    default:
      checkInputArguments(input);
      break;
  }
  return 0;
}
