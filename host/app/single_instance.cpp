/*
 * Implements the one-instance protocol for a data folder. A lock file decides which process is
 * primary. The primary listens on a local socket named from a hash of the folder. A later launch
 * connects, sends one activate line and waits for an ok line. The listener runs onActivate_ on
 * this object's thread, so answers need that thread's event loop running.
 */
#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>

#include <utility>

namespace velmora::app {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "velmora.instance")

const QByteArray kActivate = "activate\n";
const QByteArray kDone = "ok\n";
// Each connect attempt waits up to 200 ms, and failed attempts are spaced 100 ms apart.
constexpr int kConnectAttemptMs = 200;

}  // namespace

SingleInstance::SingleInstance(QString dataFolder, QObject* parent)
    : QObject(parent), dataFolder_(std::move(dataFolder)) {}

// The server is closed before the lock is released.
SingleInstance::~SingleInstance() {
  server_.close();
  if (lock_) {
    lock_->unlock();
  }
}

QString SingleInstance::socketName(const QString& dataFolder) {
  // SHA-256 of the absolute path as hex, first 24 digits. With the fixed prefix that makes a
  // 40-character name, and a relative and an absolute spelling of one folder give the same name.
  const QByteArray digest =
      QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha256)
          .toHex()
          .left(24);
  return QStringLiteral("velmora-desktop-") + QString::fromLatin1(digest);
}

SingleInstance::Role SingleInstance::claim(std::function<void()> onActivate,
                                           std::chrono::milliseconds answerLimit) {
  // Stored before listening, so the first connection can already use it.
  onActivate_ = std::move(onActivate);
  if (!QDir().mkpath(dataFolder_)) {
    qCWarning(lcInstance, "cannot create \"%s\"; running without the one-instance lock",
              qPrintable(dataFolder_));
    return Role::Primary;
  }
  lock_ = std::make_unique<QLockFile>(dataFolder_ + QStringLiteral("/instance.lock"));
  // Only a lock of a process that is gone is stale, however old it is.
  lock_->setStaleLockTime(0);
  // tryLock(0) does not wait, and with a stale time of 0 only a lock whose owner is gone is taken
  // over here.
  if (lock_->tryLock(0)) {
    listen();
    return Role::Primary;
  }
  // Any failure other than "held by another process", such as a permission error, means the lock
  // cannot decide the role.
  if (lock_->error() != QLockFile::LockFailedError) {
    qCWarning(lcInstance, "cannot write the lock in \"%s\"; running without the one-instance lock",
              qPrintable(dataFolder_));
    lock_.reset();
    return Role::Primary;
  }
  // The lock object is dropped; the hand-off only uses the socket.
  lock_.reset();
  return handOff(answerLimit);
}

void SingleInstance::listen() {
  const QString name = socketName(dataFolder_);
  // We hold the lock: a socket of this name is left over from a process that is gone.
  QLocalServer::removeServer(name);
  // Restricts connections to the current user.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(name)) {
    qCWarning(lcInstance, "cannot listen on \"%s\": %s; a second launch will not find this one",
              qPrintable(name), qPrintable(server_.errorString()));
    return;
  }
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // A partial line waits for more data; but more bytes than the activate message without a
        // newline cannot be a launch of this program, so the connection is cut.
        if (!socket->canReadLine()) {
          if (socket->bytesAvailable() > kActivate.size()) {
            socket->abort();  // not one of ours
          }
          return;
        }
        // The read is bounded, so only an exact activate line matches; any other line gets no
        // reply, and the peer reports NoAnswer.
        if (socket->readLine(kActivate.size() + 1) == kActivate) {
          if (onActivate_) {
            onActivate_();
          }
          socket->write(kDone);
          socket->flush();
        }
        // The connection is closed after every complete line, answered or not.
        socket->disconnectFromServer();
      });
    }
  });
}

SingleInstance::Role SingleInstance::handOff(std::chrono::milliseconds answerLimit) const {
  const QString name = socketName(dataFolder_);
  QElapsedTimer clock;
  clock.start();
  // Milliseconds left of the whole limit, shared by connecting and waiting for the reply; it can
  // go negative.
  const auto left = [&] { return static_cast<int>(answerLimit.count() - clock.elapsed()); };
  QLocalSocket socket;
  // The running one may have taken the lock a moment ago and not be listening yet.
  while (true) {
    socket.connectToServer(name);
    if (socket.waitForConnected(kConnectAttemptMs)) {
      break;
    }
    const QString reason = socket.errorString();
    socket.abort();
    if (left() <= 0) {
      qCWarning(lcInstance, "another instance holds the lock but cannot be reached: %s",
                qPrintable(reason));
      return Role::NoAnswer;
    }
    QThread::msleep(kConnectAttemptMs / 2);
  }
  socket.write(kActivate);
  socket.flush();
  // Waits for a complete reply line within the time left; a timeout or closed connection ends with
  // NoAnswer.
  while (!socket.canReadLine()) {
    if (left() <= 0 || !socket.waitForReadyRead(left())) {
      qCWarning(lcInstance, "another instance is running but did not answer");
      return Role::NoAnswer;
    }
  }
  // Only an exact ok line counts as a hand-off.
  return socket.readLine() == kDone ? Role::HandedOff : Role::NoAnswer;
}

}  // namespace velmora::app
