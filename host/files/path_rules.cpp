/*
 * Two small rules for download names. componentProblem decides whether a name can be exactly one
 * path component. numberedName produces the n-th alternative name, placing " (n)" before the last
 * extension.
 */
#include "files/path_rules.h"

namespace velmora::files {

std::optional<QString> componentProblem(const QString& name) {
  const bool unusable = name.isEmpty() || name == QLatin1String(".") ||
                        name == QLatin1String("..") || name.contains(u'/') ||
                        name.contains(u'\\') || name.contains(QChar(u'\0'));
  if (!unusable) {
    return std::nullopt;
  }
  // The name is cut to its first 120 characters and any NUL is shown as "\0", so the message stays
  // printable.
  QString shown = name.left(120);
  shown.replace(QChar(u'\0'), QStringLiteral("\\0"));
  return QStringLiteral("\"%1\" is not a valid file name").arg(shown);
}

QString numberedName(const QString& wanted, int n) {
  if (n == 0) {
    return wanted;
  }
  const QString number = QStringLiteral(" (%1)").arg(n);
  // A leading dot starts a hidden name, not an extension (".env" has none).
  const qsizetype dot = wanted.lastIndexOf(u'.');
  // A value of -1 means there is no dot, and 0 means a leading dot. Both cases append the number,
  // so "notes" gives "notes (1)" and ".env" gives ".env (1)".
  if (dot <= 0) {
    return wanted + number;
  }
  return wanted.left(dot) + number + wanted.mid(dot);
}

}  // namespace velmora::files
