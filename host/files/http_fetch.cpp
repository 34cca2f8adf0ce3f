#include "files/http_fetch.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace velmora::net {

namespace {

QString canonicalReason(int status) {
  switch (status) {
    case 200:
      return QStringLiteral("OK");
    case 201:
      return QStringLiteral("Created");
    case 204:
      return QStringLiteral("No Content");
    case 400:
      return QStringLiteral("Bad Request");
    case 401:
      return QStringLiteral("Unauthorized");
    case 403:
      return QStringLiteral("Forbidden");
    case 404:
      return QStringLiteral("Not Found");
    case 408:
      return QStringLiteral("Request Timeout");
    case 429:
      return QStringLiteral("Too Many Requests");
    case 500:
      return QStringLiteral("Internal Server Error");
    case 502:
      return QStringLiteral("Bad Gateway");
    case 503:
      return QStringLiteral("Service Unavailable");
    case 504:
      return QStringLiteral("Gateway Timeout");
    default:
      return {};
  }
}

bool isTransportError(QNetworkReply::NetworkError error) {
  // Content, protocol and server classes (200 and up) describe the HTTP status, not the wire.
  return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

}  // namespace

QString HttpResponse::statusText() const {
  return reason.isEmpty() ? QString::number(status) : QString::number(status) + u' ' + reason;
}

HttpResponse httpFetch(const HttpRequest& request) {
  HttpResponse response;
  const QUrl url(request.url, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    response.error = QStringLiteral("invalid URL: ") + request.url.left(200);
    return response;
  }

  QNetworkAccessManager manager;
  QNetworkRequest networkRequest(url);
  for (const auto& [name, value] : request.headers) {
    networkRequest.setRawHeader(name, value);
  }
  std::unique_ptr<QNetworkReply> reply(
      manager.sendCustomRequest(networkRequest, request.method, request.body));

  QEventLoop loop;
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire 5% early
  if (request.timeLimit) {
    QObject::connect(&timer, &QTimer::timeout, &loop, [&timedOut, &reply] {
      timedOut = true;
      reply->abort();
    });
    timer.start(*request.timeLimit);
  }
  QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) {
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  timer.stop();

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (timedOut && !status.isValid()) {
    response.error = QStringLiteral("operation timed out");
    return response;
  }
  if (!status.isValid()) {
    response.error = reply->errorString();
    return response;
  }
  response.status = status.toInt();
  response.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  if (response.reason.isEmpty()) {
    response.reason = canonicalReason(response.status);
  }
  response.body = reply->readAll();
  if (timedOut) {
    response.outcome = HttpResponse::Outcome::BodyFailed;
    response.error = QStringLiteral("operation timed out");
  } else if (isTransportError(reply->error())) {
    response.outcome = HttpResponse::Outcome::BodyFailed;
    response.error = reply->errorString();
  } else {
    response.outcome = HttpResponse::Outcome::Complete;
  }
  return response;
}

}  // namespace velmora::net
