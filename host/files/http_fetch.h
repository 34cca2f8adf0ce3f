#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <chrono>
#include <optional>

namespace velmora::net {

struct HttpRequest {
  QString url;
  QByteArray method = "GET";
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
  // Limit for the whole exchange; none means wait as long as the server takes.
  std::optional<std::chrono::milliseconds> timeLimit;
};

struct HttpResponse {
  enum class Outcome {
    NotSent,     // no response at all (bad address, refused, timed out, ...)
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

// Blocking request for worker threads: runs its own event loop until the reply has finished.
// Never logs headers, so bearer tokens and client secrets stay out of the logs.
HttpResponse httpFetch(const HttpRequest& request);

}  // namespace velmora::net
