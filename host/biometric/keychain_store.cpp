/*
 * Supplies the two CredentialStore implementations. KeychainStore runs one QtKeychain job per
 * operation and blocks on it through runToEnd until it finishes or a stop request ends the wait.
 * SecurityToolStore runs the `security` command-line tool for find and remove and hands writes to
 * the store it wraps. Both address the single item named by kCredentialService and
 * kCredentialAccount.
 */
#include "biometric/credential_store.h"

#include "files/child_process.h"
#include "runtime/stoppable_wait.h"

#include <qt6keychain/keychain.h>

namespace velmora::biometric {

namespace {

// Runs a keychain job to its end on this thread; false when a stop request ended the wait.
bool runToEnd(QKeychain::Job& job, const std::stop_token& stop) {
  // Auto-delete is off because the job lives on the caller's stack; insecure fallback is off so no
  // plaintext file is used. The key set here is the account name.
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  job.setKey(QLatin1String(kCredentialAccount));
  runtime::StoppableWait done(stop);
  // The finished connection is made before start so a job that finishes at once still ends the
  // wait.
  QObject::connect(&job, &QKeychain::Job::finished, done.context(), [&done] { done.finish(); });
  job.start();
  return done.wait() != runtime::WaitEnd::Stopped;
}

class KeychainStore : public CredentialStore {
 public:
  // After a stop request the item is unreachable with the quitting text. EntryNotFound is an
  // ordinary not-found result. Any other job error marks the keychain unreachable.
  FindResult find(const std::stop_token& stop) override {
    QKeychain::ReadPasswordJob job{QString::fromLatin1(kCredentialService)};
    FindResult result;
    if (!runToEnd(job, stop)) {
      result.unreachable = runtime::quittingText();
    } else if (job.error() == QKeychain::NoError) {
      result.found = true;
      result.secret = job.binaryData();
    } else if (job.error() != QKeychain::EntryNotFound) {
      result.unreachable = job.errorString();
    }
    return result;
  }

  void remove(const std::stop_token& stop) override {
    QKeychain::DeletePasswordJob job{QString::fromLatin1(kCredentialService)};
    runToEnd(job, stop);
  }

  std::optional<WriteError> write(const QByteArray& secret, const std::stop_token& stop) override {
    QKeychain::WritePasswordJob job{QString::fromLatin1(kCredentialService)};
    job.setBinaryData(secret);
    if (!runToEnd(job, stop)) {
      return WriteError{true, runtime::quittingText()};
    }
    // Missing backend, unimplemented, and other errors count as unreachable; every remaining error
    // code counts as a refusal by the keychain.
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

  // The -w flag makes `security` print only the secret. A failure to start is unreachable; any
  // nonzero exit is treated as not found, and the returned secret keeps the tool's trailing
  // newline.
  FindResult find(const std::stop_token& stop) override {
    const auto run =
        proc::runProcess(QStringLiteral("security"),
                         {QStringLiteral("find-generic-password"), QStringLiteral("-s"),
                          QLatin1String(kCredentialService), QStringLiteral("-a"),
                          QLatin1String(kCredentialAccount), QStringLiteral("-w")},
                         {}, stop);
    FindResult result;
    if (run.startError) {
      result.unreachable = run.startError;
    } else if (run.succeeded()) {
      result.found = true;
      result.secret = run.standardOutput;
    }
    return result;
  }

  void remove(const std::stop_token& stop) override {
    proc::runProcess(QStringLiteral("security"),
                     {QStringLiteral("delete-generic-password"), QStringLiteral("-s"),
                      QLatin1String(kCredentialService), QStringLiteral("-a"),
                      QLatin1String(kCredentialAccount)},
                     {}, stop);
  }

  std::optional<WriteError> write(const QByteArray& secret, const std::stop_token& stop) override {
    return writer_->write(secret, stop);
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
