#pragma once

// Test helpers: a loopback HTTP server that answers from a route table and remembers what it
// was asked, and a scoped application object for tests that need an event loop.

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace velmora::testing {

// Creates the application object when no test has one; Qt allows only one at a time.
class ScopedApplication {
 public:
  ScopedApplication() {
    if (QCoreApplication::instance() == nullptr) {
      owned_ = std::make_unique<QCoreApplication>(argc_, argv_);
    }
  }

 private:
  int argc_ = 1;
  char name_[16] = "velmora_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QCoreApplication> owned_;
};

class TestHttpServer {
 public:
  struct Reply {
    int status = 200;
    QByteArray reason = "OK";
    QByteArray body;
    QByteArray contentType = "application/json";
    bool cutBody = false;  // promise more bytes than are sent, then close
    bool never = false;    // keep the connection open without answering
    bool hold = false;     // send the head and the body, promise more, keep the connection open
  };
  struct Request {
    QByteArray method;
    QByteArray target;
    QHash<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
  };

  TestHttpServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
  }

  void route(const QByteArray& target, const Reply& reply) { routes_.insert(target, reply); }
  QString url(const QByteArray& target) const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()) +
           QString::fromLatin1(target);
  }
  const QList<Request>& requests() const { return requests_; }

 private:
  void accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      auto buffer = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0) {
          return;
        }
        Request request;
        const QList<QByteArray> lines = buffer->left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
          const qsizetype colon = lines[i].indexOf(':');
          if (colon > 0) {
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
          }
        }
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer->size() < headerEnd + 4 + length) {
          return;
        }
        request.body = buffer->mid(headerEnd + 4, length);
        requests_.append(request);
        QByteArray path = request.target;
        const Reply reply = routes_.value(
            path, Reply{404, "Not Found", "{}", "application/json", false, false, false});
        if (reply.never) {
          return;
        }
        QByteArray answer =
            "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reply.reason +
            "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
            QByteArray::number(reply.body.size() + (reply.cutBody || reply.hold ? 1000 : 0)) +
            "\r\nConnection: close\r\n\r\n" + reply.body;
        socket->write(answer);
        socket->flush();
        if (!reply.hold) {
          socket->disconnectFromHost();
        }
      });
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  QTcpServer server_;
  QHash<QByteArray, Reply> routes_;
  QList<Request> requests_;
};

}  // namespace velmora::testing
