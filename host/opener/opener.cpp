/*
 * Opens addresses through an external program and exposes that as the page-callable open-URL
 * command. ProcessOpener starts its program detached, with the target as one argument.
 * openUrlCommand reads the url when the call is parsed, then on a worker checks its scheme with
 * isOpenableUrl before handing it to the opener.
 */
#include "opener/opener.h"

#include "bridge/dispatcher.h"

#include <QProcess>
#include <QUrl>

namespace velmora::opener {

ProcessOpener::ProcessOpener(QString program) : program_(std::move(program)) {}

QString ProcessOpener::defaultProgram() {
#ifdef __APPLE__
  return QStringLiteral("/usr/bin/open");
#else
  return QStringLiteral("xdg-open");
#endif
}

std::optional<QString> ProcessOpener::open(const QString& target) {
  QString error;
  QProcess process;
  process.setProgram(program_);
  process.setArguments({target});
  // All three standard streams go to the null device, so the detached program neither reads from
  // nor writes to the host's terminal.
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  qint64 pid = 0;
  // startDetached does not wait for the program, so failure here only means it could not be
  // launched. An empty Qt error string is replaced by a message naming the program.
  if (!process.startDetached(&pid)) {
    return process.errorString().isEmpty() ? QStringLiteral("cannot start ") + program_
                                           : process.errorString();
  }
  return std::nullopt;
}

bool isOpenableUrl(const QString& url) {
  // StrictMode rejects a malformed address instead of repairing it, so it fails the validity check
  // below.
  const QUrl parsed(url, QUrl::StrictMode);
  if (!parsed.isValid()) {
    return false;
  }
  const QString scheme = parsed.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto") || scheme == QLatin1String("tel");
}

bridge::Command openUrlCommand(Opener& opener) {
  return {
      QString::fromLatin1(bridge::kOpenUrlCommand), bridge::RunsOn::Worker,
      [&opener](const bridge::ArgReader& args) -> bridge::Invocation {
        const QString url = args.string("url");
        return [&opener, url](const bridge::CallContext&) {
          if (!isOpenableUrl(url)) {
            // The refused address is cut to 200 characters, so an oversized url cannot bloat the
            // error.
            return bridge::CommandOutcome::failure(QStringLiteral("Not allowed to open url ") +
                                                   url.left(200));
          }
          if (const auto error = opener.open(url)) {
            return bridge::CommandOutcome::failure(QStringLiteral("Failed to open url: ") + *error);
          }
          return bridge::CommandOutcome::success();
        };
      }};
}

}  // namespace velmora::opener
