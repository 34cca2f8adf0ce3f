/*
 * Builds the window commands and the helpers they use. open_new_window reads mode and an optional
 * session when parsed. On a worker it derives a clock-based label, builds the spec from the mode,
 * asks the WindowService to open it and returns the label. set_window_title targets the window
 * named in the call's context, and bring_to_front delegates directly.
 */
#include "windows/window_commands.h"

#include "config/identity.h"

#include <QUrl>

#include <cstdint>

namespace velmora::windows {

using bridge::ArgReader;
using bridge::CallContext;
using bridge::CommandOutcome;
using bridge::Invocation;
using bridge::RunsOn;

QString newWindowLabel(std::chrono::nanoseconds sinceEpoch) {
  // Nanoseconds since 1970 fit in 64 bits until 2262, so the 128-bit form's high part is zero.
  const auto n = static_cast<std::uint64_t>(sinceEpoch.count());
  // Folds the 64-bit count onto 48 bits by XORing the low 48 bits with the top 16; for example, n
  // = 2^48 + 3 gives 3 ^ 1 = 2.
  const std::uint64_t low = n & ((std::uint64_t{1} << 48U) - 1U);
  const std::uint64_t high = n >> 48U;
  const std::uint64_t mixed = low ^ high;
  // Padded to 16 hex digits. The XOR of a 48-bit and a 16-bit value stays below 2^48, so the first
  // four digits are always zero.
  return QStringLiteral("velmora-%1").arg(mixed, 16, 16, QLatin1Char('0'));
}

WindowSpec newWindowSpec(const QString& label, const QString& mode,
                         const std::optional<QString>& sessionJson) {
  // Only the exact string "clone" selects cloning; any other mode gives a fresh page titled as a
  // new account.
  const bool clone = mode == QLatin1String("clone");
  WindowSpec spec;
  spec.label = label;
  const QString product = QString::fromUtf8(config::identity::kProductName);
  spec.title = clone ? product : product + QStringLiteral(" — New Account");
  // A clone without a session falls back to the fresh page but keeps the plain product title.
  if (clone && sessionJson) {
    // Every byte but ASCII letters, digits and "-._~" becomes %XX.
    spec.page = QStringLiteral("index.html?mode=clone&session=") +
                QString::fromLatin1(QUrl::toPercentEncoding(*sessionJson));
  } else {
    spec.page = QStringLiteral("index.html?mode=fresh");
  }
  return spec;
}

bridge::CommandList windowCommands(WindowService& service) {
  bridge::CommandList commands;
  commands.push_back(
      {QStringLiteral("open_new_window"), RunsOn::Worker,
       [&service](const ArgReader& args) -> Invocation {
         const QString mode = args.string("mode");
         const auto session = args.optionalString("sessionJson");
         // The label is made when the call runs, not when its arguments are read. Two calls
         // reading the same clock value get the same label, and whatever the service returns for
         // that comes back as a failure.
         return [&service, mode, session](const CallContext&) {
           const auto now = std::chrono::system_clock::now().time_since_epoch();
           const auto spec = newWindowSpec(
               newWindowLabel(std::chrono::duration_cast<std::chrono::nanoseconds>(now)), mode,
               session);
           if (const auto error = service.openWindow(spec)) {
             return CommandOutcome::failure(QStringLiteral("Failed to create window: ") + *error);
           }
           return CommandOutcome::success(spec.label);
         };
       }});
  commands.push_back(
      {QStringLiteral("set_window_title"), RunsOn::Worker,
       [&service](const ArgReader& args) -> Invocation {
         const QString title = args.string("title");
         return [&service, title](const CallContext& context) {
           // The title goes to the window named by the call's context, never to one chosen by the
           // page's arguments.
           if (const auto error = service.setWindowTitle(context.windowLabel, title)) {
             return CommandOutcome::failure(QStringLiteral("Failed to set title: ") + *error);
           }
           return CommandOutcome::success();
         };
       }});
  commands.push_back({QStringLiteral("bring_to_front"), RunsOn::Worker,
                      [&service](const ArgReader&) -> Invocation {
                        return [&service](const CallContext&) {
                          service.bringMainWindowToFront();
                          return CommandOutcome::success();
                        };
                      }});
  return commands;
}

}  // namespace velmora::windows
