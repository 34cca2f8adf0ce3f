/*
 * Builds an XDG autostart entry that starts the client at login, and offers it as two bridge
 * commands. autostartEntry renders the entry text and quotes the program path for the Exec key.
 * Autostart writes that text to folder/<identifier>.desktop or removes it, and reads the file back
 * to decide whether autostart is on. The commands keep a reference to one Autostart, so it must
 * outlive the command list. After any change, both commands answer with the state read back from
 * disk.
 */
#include "desktop/autostart.h"

#include "config/identity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace velmora::desktop {

using bridge::ArgReader;
using bridge::CallContext;
using bridge::CommandOutcome;
using bridge::Invocation;
using bridge::RunsOn;

namespace {

// One argument of an Exec line: in double quotes, with the characters that are special there
// escaped, and then escaped again as a desktop entry's string value.
QString quotedArgument(const QString& argument) {
  QString quoted;
  // Pass one: each character that is special inside double quotes on an Exec line gets a
  // backslash, so a"b becomes a\"b.
  for (const QChar character : argument) {
    if (character == u'"' || character == u'`' || character == u'$' || character == u'\\') {
      quoted += u'\\';
    }
    quoted += character;
  }
  quoted = u'"' + quoted + u'"';
  // Pass two escapes the quoted argument as a string value. Every backslash is doubled, including
  // the ones pass one added, and % becomes %% so it cannot read as a field code. a"b ends as
  // "a\\"b".
  quoted.replace(u'\\', QStringLiteral("\\\\"));
  quoted.replace(u'%', QStringLiteral("%%"));
  return quoted;
}

// Desktop entry values are one line each.
QString oneLine(QString text) {
  // A newline in the program path would otherwise end the Exec value and start a new key such as
  // Hidden=true. A space keeps one line per key.
  text.replace(u'\n', u' ');
  text.replace(u'\r', u' ');
  return text;
}

}  // namespace

QString defaultAutostartFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/autostart");
}

QString autostartEntry(const QString& executable) {
  const QString product = oneLine(QString::fromUtf8(config::identity::kProductName));
  return QStringLiteral(
             "[Desktop Entry]\n"
             "Type=Application\n"
             "Name=%1\n"
             "Comment=Start %1 when you log in\n"
             "Exec=%2\n"
             "Icon=%3\n"
             "Terminal=false\n"
             "X-GNOME-Autostart-enabled=true\n")
      .arg(product, oneLine(quotedArgument(executable)),
           QString::fromUtf8(config::identity::kIdentifier));
}

// An empty folder is replaced by the user's autostart folder once, here, and folder_ is not
// changed afterwards.
Autostart::Autostart(QString folder, QString executable)
    : folder_(folder.isEmpty() ? defaultAutostartFolder() : std::move(folder)),
      executable_(std::move(executable)) {}

QString Autostart::entryPath() const {
  return folder_ + u'/' + QString::fromUtf8(config::identity::kIdentifier) +
         QStringLiteral(".desktop");
}

bool Autostart::isEnabled() const {
  // A missing file means off, without any parsing. A folder at that path also counts as off.
  if (!QFileInfo(entryPath()).isFile()) {
    return false;
  }
  QSettings entry(entryPath(), QSettings::IniFormat);
  entry.beginGroup(QStringLiteral("Desktop Entry"));
  // Values are trimmed and lowercased, so "Hidden = TRUE" also counts. A missing key takes its
  // fallback, so an entry with neither key is on.
  const auto flag = [&entry](const char* key, const char* fallback) {
    return entry.value(QLatin1String(key), QLatin1String(fallback)).toString().trimmed().toLower();
  };
  return flag("Hidden", "false") != QLatin1String("true") &&
         flag("X-GNOME-Autostart-enabled", "true") != QLatin1String("false");
}

std::optional<QString> Autostart::setEnabled(bool enabled) const {
  const QString path = entryPath();
  if (!enabled) {
    // Removing an entry that is already gone succeeds, so switching off twice is no error.
    if (QFileInfo::exists(path) && !QFile::remove(path)) {
      return QStringLiteral("Could not remove %1: %2")
          .arg(QDir::toNativeSeparators(path), QFile(path).errorString());
    }
    return std::nullopt;
  }
  // mkpath creates every missing parent. It fails when a file stands where a folder should be.
  if (!QDir().mkpath(folder_)) {
    return QStringLiteral("Could not create the folder %1").arg(QDir::toNativeSeparators(folder_));
  }
  // QSaveFile writes beside the entry and renames it into place on commit. An existing entry is
  // therefore replaced whole, and switching on twice still leaves one file.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    return QStringLiteral("Could not write %1: %2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
  }
  file.write(autostartEntry(executable_).toUtf8());
  if (!file.commit()) {
    return QStringLiteral("Could not write %1: %2")
        .arg(QDir::toNativeSeparators(path), file.errorString());
  }
  return std::nullopt;
}

bridge::CommandList autostartCommands(const Autostart& autostart) {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("get_launch_at_login"), RunsOn::Worker,
                      [&autostart](const ArgReader&) -> Invocation {
                        return [&autostart](const CallContext&) {
                          return CommandOutcome::success(autostart.isEnabled());
                        };
                      }});
  commands.push_back({QStringLiteral("set_launch_at_login"), RunsOn::Worker,
                      [&autostart](const ArgReader& args) -> Invocation {
                        // The flag is read when the call's arguments are parsed, before the
                        // invocation runs on a worker, and only the bool is captured.
                        const bool enabled = args.boolean("enabled");
                        return [&autostart, enabled](const CallContext&) {
                          if (const auto error = autostart.setEnabled(enabled)) {
                            return CommandOutcome::failure(*error);
                          }
                          // The answer is read back from the file, not echoed from the argument.
                          return CommandOutcome::success(autostart.isEnabled());
                        };
                      }});
  return commands;
}

}  // namespace velmora::desktop
