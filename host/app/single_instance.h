#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace velmora::app {

// One running host per user: the first launch holds a lock file in the user's data folder and
// listens on a local socket; a later launch asks it to bring its main window forward and ends.
// A lock left by a process that no longer runs is taken over, so a crash never blocks a launch.
class SingleInstance : public QObject {
 public:
  enum class Role {
    Primary,    // this process runs the application (and listens for later launches)
    HandedOff,  // the running one was asked to come forward: this process should end
    NoAnswer,   // a running one holds the lock but did not answer in time
  };

  // `dataFolder` decides what "one user" is: the folder of the lock, and the socket's name.
  explicit SingleInstance(QString dataFolder, QObject* parent = nullptr);
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  SingleInstance(SingleInstance&&) = delete;
  SingleInstance& operator=(SingleInstance&&) = delete;

  // Becomes the running instance or hands off to it. `onActivate` runs on this object's thread
  // each time a later launch asks (Primary only). Problems that do not decide the role (a lock
  // folder that cannot be written, a socket that cannot listen) are logged and this process runs
  // as the primary without the hand-off, rather than not at all.
  Role claim(std::function<void()> onActivate,
             std::chrono::milliseconds answerLimit = std::chrono::seconds(10));

  // The local socket's name for a data folder (a hash of its path, so that it stays short).
  static QString socketName(const QString& dataFolder);

 private:
  void listen();
  Role handOff(std::chrono::milliseconds answerLimit) const;

  QString dataFolder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer server_;
  std::function<void()> onActivate_;
};

}  // namespace velmora::app
