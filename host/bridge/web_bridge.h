#pragma once

#include "bridge/dispatcher.h"
#include "bridge/result_store.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace velmora::bridge {

// The object a page talks to over its web channel. One per page; results of calls made before
// the page reloaded are dropped, since their promises died with the old document.
class WebBridge : public QObject {
  Q_OBJECT

 public:
  using OriginCheck = std::function<bool()>;

  WebBridge(const Dispatcher& dispatcher, ResultStore& results, QString windowLabel,
            OriginCheck pageIsTrusted, QObject* parent = nullptr);

  // Called when the page starts loading a new document.
  void resetForNewDocument() { ++generation_; }

  Q_INVOKABLE void invoke(int callId, const QString& command, const QString& argsJson,
                          bool pullLargeResults);

 signals:
  // ok: payload is the result as JSON text, or the token of a pulled result (see ResultKind);
  // not ok: payload is the error string.
  void settled(int callId, bool ok, const QString& payload, int resultKind);

 private:
  void deliver(int callId, bool ok, const QString& payload, int resultKind);

  const Dispatcher& dispatcher_;
  ResultStore& results_;
  QString windowLabel_;
  OriginCheck pageIsTrusted_;
  quint64 generation_ = 0;
};

// How a settled result reaches the page. Large strings (screen frames, file text) are pulled as
// plain text so neither side pays for JSON escaping and parsing.
enum class ResultKind : int { InlineJson = 0, PulledJson = 1, PulledText = 2 };

// JSON text of any JSON value, including bare strings and numbers.
QByteArray encodeJsonValue(const QJsonValue& value);

}  // namespace velmora::bridge
