#include "bridge/web_bridge.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QThread>

namespace velmora::bridge {

QByteArray encodeJsonValue(const QJsonValue& value) {
  const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return wrapped.mid(1, wrapped.size() - 2);
}

WebBridge::WebBridge(const Dispatcher& dispatcher, ResultStore& results, QString windowLabel,
                     OriginCheck pageIsTrusted, QObject* parent)
    : QObject(parent),
      dispatcher_(dispatcher),
      results_(results),
      windowLabel_(std::move(windowLabel)),
      pageIsTrusted_(std::move(pageIsTrusted)) {}

void WebBridge::invoke(int callId, const QString& command, const QString& argsJson,
                       bool pullLargeResults) {
  if (!pageIsTrusted_()) {
    // A page navigated away from the app's own origin must not reach native commands.
    emit settled(callId, false,
                 QStringLiteral("Command %1 not allowed from this page").arg(command), false);
    return;
  }
  const QJsonDocument document = QJsonDocument::fromJson(argsJson.toUtf8());
  const QJsonObject args = document.isObject() ? document.object() : QJsonObject{};
  const quint64 generation = generation_;
  QPointer<WebBridge> self(this);
  ResultStore* results = &results_;

  dispatcher_.dispatch(
      command, args, CallContext{windowLabel_},
      [self, callId, generation, pullLargeResults, results](const CommandOutcome& outcome) {
        // Encoding happens here, on the worker for worker commands, to keep the loop free.
        auto kind = ResultKind::InlineJson;
        QString payload;
        if (!outcome.ok()) {
          payload = outcome.error();
        } else if (pullLargeResults && outcome.isText() &&
                   outcome.text().size() > ResultStore::kInlineLimit) {
          payload = results->put(outcome.text());
          kind = ResultKind::PulledText;
        } else {
          const QByteArray json = encodeJsonValue(outcome.value());
          if (pullLargeResults && json.size() > ResultStore::kInlineLimit) {
            payload = results->put(json);
            kind = ResultKind::PulledJson;
          } else {
            payload = QString::fromUtf8(json);
          }
        }
        const bool ok = outcome.ok();
        auto deliver = [self, callId, generation, ok, payload, kind] {
          if (self && self->generation_ == generation) {
            self->deliver(callId, ok, payload, static_cast<int>(kind));
          }
        };
        auto* app = QCoreApplication::instance();
        if (app == nullptr) {
          return;
        }
        if (QThread::currentThread() == app->thread()) {
          deliver();
        } else {
          QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
        }
      });
}

void WebBridge::deliver(int callId, bool ok, const QString& payload, int resultKind) {
  emit settled(callId, ok, payload, resultKind);
}

}  // namespace velmora::bridge
