#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>
#include <stop_token>

namespace velmora::net {

struct HttpRequest {
  QString url;
  QByteArray method = "GET";
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // Limit for the whole exchange; none means wait as long as the server takes.
  std::optional<std::chrono::milliseconds> timeLimit;
  // Longest time without a byte arriving (or leaving) before the exchange is given up.
  std::optional<std::chrono::milliseconds> stallLimit;
  // Ends the exchange at once when requested (the host is quitting).
  std::stop_token stop;
};

struct HttpResponse {
  enum class Outcome {
    NotSent,     // no response at all (bad address, refused, timed out, stalled, stopped, ...)
    Complete,    // a status and the whole body
    BodyFailed,  // a status arrived but the body could not be read to its end
  };
  Outcome outcome = Outcome::NotSent;
  QString error;  // reason for NotSent and BodyFailed
  int status = 0;
  QString reason;
  QByteArray body;

  bool isSuccess() const { return status >= 200 && status <= 299; }
  // "404 Not Found"
  QString statusText() const;
};

// "no data received for 30 seconds"
QString stallText(std::chrono::milliseconds limit);

// Blocking request for worker threads: runs its own event loop until the reply has finished.
// Never logs headers, so bearer tokens and client secrets stay out of the logs.
HttpResponse httpFetch(const HttpRequest& request);

}  // namespace velmora::net
