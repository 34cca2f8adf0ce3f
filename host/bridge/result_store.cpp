#include "bridge/result_store.h"

#include <QRandomGenerator>

#include <array>

namespace velmora::bridge {

QString ResultStore::put(const QByteArray& payload) {
  std::array<quint32, 4> random{};
  QRandomGenerator::system()->fillRange(random.data(), random.size());
  QString token = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random.data()),
                                                 static_cast<qsizetype>(sizeof(random)))
                                          .toHex());
  QMutexLocker lock(&mutex_);
  pending_.insert(token, payload);
  order_.push_back(token);
  while (order_.size() > kMaxPending) {
    pending_.remove(order_.front());  // never pulled: its page went away
    order_.pop_front();
  }
  return token;
}

std::optional<QByteArray> ResultStore::take(const QString& token) {
  QMutexLocker lock(&mutex_);
  const auto it = pending_.find(token);
  if (it == pending_.end()) {
    return std::nullopt;
  }
  QByteArray payload = std::move(it.value());
  pending_.erase(it);
  std::erase(order_, token);
  return payload;
}

ResultStore& ResultStore::shared() {
  static ResultStore store;
  return store;
}

}  // namespace velmora::bridge
