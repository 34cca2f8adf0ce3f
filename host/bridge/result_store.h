#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>

#include <deque>

namespace velmora::bridge {

// Large command results wait here until their page pulls them once through the app scheme;
// the web channel is slow for big strings, a scheme read is not.
class ResultStore {
 public:
  static constexpr qsizetype kInlineLimit =
      qsizetype{32} * 1024;  // bytes sent inline over the channel
  static constexpr std::size_t kMaxPending = 64;

  // Keeps the bytes and returns the single-use token that fetches them.
  QString put(const QByteArray& payload);
  // Hands the bytes out once; an unknown or used token gives nothing.
  std::optional<QByteArray> take(const QString& token);

  static ResultStore& shared();

 private:
  QMutex mutex_;
  QHash<QString, QByteArray> pending_;
  std::deque<QString> order_;
};

}  // namespace velmora::bridge
