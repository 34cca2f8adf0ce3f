#include "biometric/credential_store.h"

#include "files/child_process.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace velmora::biometric {

namespace {

// Runs a keychain job to its end on this thread.
void runToEnd(QKeychain::Job& job) {
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(QLatin1String(kCredentialAccount));
  QEventLoop loop;
  bool finished = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&finished, &loop] {
    finished = true;
    loop.quit();
  });
  job.start();
  if (!finished) {
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
}

class KeychainStore : public CredentialStore {
 public:
  FindResult find() override {
    QKeychain::ReadPasswordJob job{QString::fromLatin1(kCredentialService)};
    runToEnd(job);
    FindResult result;
    if (job.error() == QKeychain::NoError) {
      result.found = true;
      result.secret = job.binaryData();
    } else if (job.error() != QKeychain::EntryNotFound) {
      result.unreachable = job.errorString();
    }
    return result;
  }

  void remove() override {
    QKeychain::DeletePasswordJob job{QString::fromLatin1(kCredentialService)};
    runToEnd(job);
  }

  std::optional<WriteError> write(const QByteArray& secret) override {
    QKeychain::WritePasswordJob job{QString::fromLatin1(kCredentialService)};
    job.setBinaryData(secret);
    runToEnd(job);
    switch (job.error()) {
      case QKeychain::NoError:
        return std::nullopt;
      case QKeychain::NoBackendAvailable:
      case QKeychain::NotImplemented:
      case QKeychain::OtherError:
        return WriteError{true, job.errorString()};
      default:
        return WriteError{false, job.errorString()};
    }
  }
};

class SecurityToolStore : public CredentialStore {
 public:
  explicit SecurityToolStore(std::shared_ptr<CredentialStore> writer)
      : writer_(std::move(writer)) {}

  FindResult find() override {
    const auto run = proc::runProcess(
        QStringLiteral("security"), {QStringLiteral("find-generic-password"), QStringLiteral("-s"),
                                     QLatin1String(kCredentialService), QStringLiteral("-a"),
                                     QLatin1String(kCredentialAccount), QStringLiteral("-w")});
    FindResult result;
    if (run.startError) {
      result.unreachable = run.startError;
    } else if (run.succeeded()) {
      result.found = true;
      result.secret = run.standardOutput;
    }
    return result;
  }

  void remove() override {
    proc::runProcess(QStringLiteral("security"),
                     {QStringLiteral("delete-generic-password"), QStringLiteral("-s"),
                      QLatin1String(kCredentialService), QStringLiteral("-a"),
                      QLatin1String(kCredentialAccount)});
  }

  std::optional<WriteError> write(const QByteArray& secret) override {
    return writer_->write(secret);
  }

 private:
  std::shared_ptr<CredentialStore> writer_;
};

}  // namespace

std::shared_ptr<CredentialStore> makeKeychainStore() { return std::make_shared<KeychainStore>(); }

std::shared_ptr<CredentialStore> makeSecurityToolStore(std::shared_ptr<CredentialStore> writer) {
  return std::make_shared<SecurityToolStore>(std::move(writer));
}

}  // namespace velmora::biometric
