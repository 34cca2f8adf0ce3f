/*
 * Performs one blocking HTTP exchange on the calling thread and sorts every way it can end into an
 * HttpResponse. The URL is checked first. The request is then sent through a local network manager
 * while a StoppableWait runs the event loop, until the reply finishes, the time limit passes or a
 * stop is requested. An optional single-shot stall timer is restarted by every sign of progress
 * and aborts the reply when it fires. Afterwards the code reports NotSent when no status arrived,
 * BodyFailed when a status arrived but the exchange was given up or broke, and Complete otherwise.
 */
#include "files/http_fetch.h"

#include "runtime/stoppable_wait.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace velmora::net {

using runtime::WaitEnd;

namespace {

// Fills in the reason when the reply carries no reason phrase. Codes not listed here get an empty
// reason, so statusText prints just the number.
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

// Only consulted once a status has arrived. Content and server error codes there merely mirror the
// status, which callers judge themselves through isSuccess.
bool isTransportError(QNetworkReply::NetworkError error) {
  // Content, protocol and server classes (200 and up) describe the HTTP status, not the wire.
  return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

}  // namespace

// For 300 ms the text reads "0.3"; for 30000 ms, QString::number drops the fraction and gives
// "30".
QString stallText(std::chrono::milliseconds limit) {
  return QStringLiteral("no data received for %1 seconds")
      .arg(QString::number(static_cast<double>(limit.count()) / 1000.0));
}

// Gives "404 Not Found" when a reason is known, and just "404" when the reason is empty.
QString HttpResponse::statusText() const {
  return reason.isEmpty() ? QString::number(status) : QString::number(status) + u' ' + reason;
}

HttpResponse httpFetch(const HttpRequest& request) {
  HttpResponse response;
  // StrictMode parsing, a non-empty host and an http or https scheme are all required, so
  // "::nonsense" fails here without any request being sent. The address is cut to 200 characters
  // in the error text.
  const QUrl url(request.url, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
    response.error = QStringLiteral("invalid URL: ") + request.url.left(200);
    return response;
  }

  // First: it outlives the reply, whose signals reach it, and on a thread not started by Qt its
  // loop is what gives the network code an event dispatcher.
  runtime::StoppableWait wait(request.stop);
  // The manager is declared after the wait and the reply after the manager. Destruction therefore
  // runs reply, manager, wait, so the wait outlives everything that can signal it.
  QNetworkAccessManager manager;
  QNetworkRequest networkRequest(url);
  for (const auto& [name, value] : request.headers) {
    networkRequest.setRawHeader(name, value);
  }
  std::unique_ptr<QNetworkReply> reply(
      manager.sendCustomRequest(networkRequest, request.method, request.body));

  QObject::connect(reply.get(), &QNetworkReply::finished, wait.context(),
                   [&wait] { wait.finish(); });
  bool stalled = false;
  QTimer stallTimer;
  stallTimer.setSingleShot(true);
  if (request.stallLimit) {
    // Aborting makes the reply finish, which ends the wait as Finished. The stalled flag is what
    // later tells this apart from a normal finish.
    QObject::connect(&stallTimer, &QTimer::timeout, [&stalled, &reply] {
      stalled = true;
      reply->abort();
    });
    // Calling start() with no argument reuses the interval set below, so each progress signal
    // restarts the full stall limit.
    const auto progress = [&stallTimer] { stallTimer.start(); };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, progress);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, progress);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, progress);
    stallTimer.start(*request.stallLimit);
  }
  // A reply that has already finished, for example one that failed at once, skips the wait.
  const WaitEnd end = reply->isFinished()
                          ? WaitEnd::Finished
                          : wait.wait(request.timeLimit ? QDeadlineTimer(*request.timeLimit)
                                                        : QDeadlineTimer(QDeadlineTimer::Forever));
  // Stopping the timer first means it cannot abort the reply while the result is being read.
  stallTimer.stop();
  QString givenUp;
  if (end == WaitEnd::Stopped) {
    givenUp = runtime::quittingText();
  } else if (end == WaitEnd::TimedOut) {
    givenUp = QStringLiteral("operation timed out");
  } else if (stalled) {
    givenUp = stallText(*request.stallLimit);
  }
  // On a stop or timeout the reply is still running, so it is aborted before its status and body
  // are read.
  if (end != WaitEnd::Finished) {
    reply->abort();
  }

  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Giving up before any status arrived counts as NotSent and uses the give-up reason rather than
  // Qt's abort message.
  if (!givenUp.isEmpty() && !status.isValid()) {
    response.error = givenUp;
    return response;
  }
  // No status and no give-up means the connection itself failed, for example because it was
  // refused.
  if (!status.isValid()) {
    response.error = reply->errorString();
    return response;
  }
  response.status = status.toInt();
  response.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
  if (response.reason.isEmpty()) {
    response.reason = canonicalReason(response.status);
  }
  // The body that did arrive is kept, even when the outcome below is BodyFailed.
  response.body = reply->readAll();
  if (!givenUp.isEmpty()) {
    response.outcome = HttpResponse::Outcome::BodyFailed;
    response.error = givenUp;
  } else if (isTransportError(reply->error())) {
    response.outcome = HttpResponse::Outcome::BodyFailed;
    response.error = reply->errorString();
  } else {
    response.outcome = HttpResponse::Outcome::Complete;
  }
  return response;
}

}  // namespace velmora::net
