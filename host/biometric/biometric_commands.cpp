/*
 * Turns the five biometric commands into bridge commands backed by one shared BiometricService.
 * Availability and the fingerprint prompt come from running a helper script under the platform
 * interpreter and reading its standard output. The enabled flag and the stored credentials come
 * from the platform's CredentialStore. Each command factory reads its arguments first and returns
 * a closure; that closure calls the service with the call's stop token, so a stop request can end
 * a running script or keychain wait.
 */
#include "biometric/biometric_commands.h"

#include "files/child_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace velmora::biometric {

using bridge::ArgReader;
using bridge::CallContext;
using bridge::CommandOutcome;
using bridge::Invocation;
using bridge::RunsOn;

namespace {

// Wrapping the text in a one-element array lets QJsonDocument do the escaping; the compact form is
// `["..."]`, so dropping the first and last byte leaves the quoted string, e.g. a"b becomes
// `["a\"b"]` and then `"a\"b"`.
QByteArray jsonString(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);  // strip "[" and "]"
}

class BiometricService {
 public:
  explicit BiometricService(BiometricPlatform platform) : platform_(std::move(platform)) {}

  // Only a failure to start the interpreter is an error. The exit code is ignored, and the trimmed
  // output must be exactly the bytes true: `  true  ` with exit 3 counts as available, while TRUE
  // or empty output does not.
  CommandOutcome isAvailable(const std::stop_token& stop) const {
    const auto run = runScript(platform_.checkScript, stop);
    if (run.startError) {
      return CommandOutcome::failure(QStringLiteral("Failed to check biometric: ") +
                                     *run.startError);
    }
    return CommandOutcome::success(run.standardOutput.trimmed() == "true");
  }

  CommandOutcome isEnabled(const std::stop_token& stop) const {
    const FindResult found = platform_.store->find(stop);
    if (found.unreachable) {
      return CommandOutcome::failure(QStringLiteral("Keychain check error: ") + *found.unreachable);
    }
    return CommandOutcome::success(found.found);
  }

  // Any existing item is removed first, and the result of that removal is ignored, so enabling
  // twice leaves only the second credentials. A failed write is reported with a prefix that
  // depends on whether the keychain was unreachable or refused the write.
  CommandOutcome enable(const QString& token, const QString& userId, const QString& username,
                        const std::stop_token& stop) const {
    platform_.store->remove(stop);
    if (const auto error = platform_.store->write(credentialsText(token, userId, username), stop)) {
      return CommandOutcome::failure((error->unreachable
                                          ? QStringLiteral("Keychain store error: ")
                                          : QStringLiteral("Failed to store in keychain: ")) +
                                     error->reason);
    }
    return CommandOutcome::success();
  }

  CommandOutcome disable(const std::stop_token& stop) const {
    platform_.store->remove(stop);
    return CommandOutcome::success();
  }

  // The prompt passes only when the trimmed output is exactly OK and the run succeeded. Otherwise
  // output beginning with ERROR: supplies the message after those six characters, even when the
  // exit code is 0. Failing that, trimmed standard error is used, or the generic text when
  // standard error is empty. For example, OK followed by exit 1 with sensor busy on standard error
  // yields sensor busy.
  CommandOutcome authenticate(const std::stop_token& stop) const {
    const auto run = runScript(platform_.authScript, stop);
    if (run.startError) {
      return CommandOutcome::failure(QStringLiteral("Biometric prompt failed: ") + *run.startError);
    }
    const QString output = QString::fromUtf8(run.standardOutput).trimmed();
    if (output != QLatin1String("OK") || !run.succeeded()) {
      if (output.startsWith(QLatin1String("ERROR:"))) {
        return CommandOutcome::failure(output.mid(6).trimmed());
      }
      const QString errors = QString::fromUtf8(run.standardError).trimmed();
      return CommandOutcome::failure(
          errors.isEmpty() ? QStringLiteral("Biometric authentication failed or was cancelled")
                           : errors);
    }
    const FindResult found = platform_.store->find(stop);
    if (found.unreachable) {
      return CommandOutcome::failure(QStringLiteral("Keychain read error: ") + *found.unreachable);
    }
    if (!found.found) {
      return CommandOutcome::failure(
          QStringLiteral("No stored credentials found. Please re-enable biometric login."));
    }
    // The secret is trimmed before parsing because the `security` store returns it with a trailing
    // newline; unparsable text such as not json is reported with Qt's parse error string.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(found.secret.trimmed(), &error);
    if (error.error != QJsonParseError::NoError) {
      return CommandOutcome::failure(QStringLiteral("Invalid stored credentials: ") +
                                     error.errorString());
    }
    return CommandOutcome::success(document.isObject() ? QJsonValue(document.object())
                                                       : QJsonValue(document.array()));
  }

 private:
  proc::ProcessResult runScript(const QString& name, const std::stop_token& stop) const {
    return proc::runProcess(platform_.interpreter,
                            {scriptPath(name, platform_.workingDir, platform_.executableDir)}, {},
                            stop);
  }

  BiometricPlatform platform_;
};

}  // namespace

// applicationDirPath needs a QCoreApplication instance, so without one the executable folder falls
// back to ".". On macOS, find and remove go through the `security` tool while writes go to a
// QtKeychain store; elsewhere QtKeychain handles all three.
BiometricPlatform BiometricPlatform::system() {
  const QString executableDir = QCoreApplication::instance() != nullptr
                                    ? QCoreApplication::applicationDirPath()
                                    : QStringLiteral(".");
#ifdef __APPLE__
  return {QStringLiteral("swift"),
          QStringLiteral("biometric_check.swift"),
          QStringLiteral("biometric_auth.swift"),
          QDir::currentPath(),
          executableDir,
          makeSecurityToolStore(makeKeychainStore())};
#else
  return {QStringLiteral("sh"),
          QStringLiteral("biometric_check.sh"),
          QStringLiteral("biometric_auth.sh"),
          QDir::currentPath(),
          executableDir,
          makeKeychainStore()};
#endif
}

QString scriptPath(const QString& name, const QString& workingDir, const QString& executableDir) {
  // The scripts installed beside the executable come first, so that a "scripts" folder wherever
  // the client happens to be started from never replaces them; the working folder and the source
  // tree are for runs that have none.
  const QStringList candidates = {executableDir + QStringLiteral("/scripts/") + name,
                                  workingDir + QStringLiteral("/scripts/") + name,
                                  workingDir + QStringLiteral("/host/scripts/") + name};
  for (const QString& candidate : candidates) {
    if (QFileInfo::exists(candidate)) {
      return candidate;
    }
  }
  // When no candidate exists, the executable-folder path is returned, so the interpreter is still
  // started and it is that run that fails.
  return candidates.first();
}

QByteArray credentialsText(const QString& token, const QString& userId, const QString& username) {
  return "{\"token\":" + jsonString(token) + ",\"user_id\":" + jsonString(userId) +
         ",\"username\":" + jsonString(username) + "}";
}

// The service is held by a shared pointer to const and captured by every factory and closure, so
// it lives as long as any of them. Arguments are read when the factory runs, so a missing or
// mistyped key throws before any script or keychain work begins.
bridge::CommandList biometricCommands(BiometricPlatform platform) {
  const auto service = std::make_shared<const BiometricService>(std::move(platform));
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("is_biometric_available"), RunsOn::Waiting,
                      [service](const ArgReader&) -> Invocation {
                        return [service](const CallContext& context) {
                          return service->isAvailable(context.stop);
                        };
                      }});
  commands.push_back({QStringLiteral("is_biometric_enabled"), RunsOn::Waiting,
                      [service](const ArgReader&) -> Invocation {
                        return [service](const CallContext& context) {
                          return service->isEnabled(context.stop);
                        };
                      }});
  commands.push_back({QStringLiteral("enable_biometric"), RunsOn::Waiting,
                      [service](const ArgReader& args) -> Invocation {
                        QString token = args.string("token");
                        QString userId = args.string("userId");
                        QString username = args.string("username");
                        return [service, token, userId, username](const CallContext& context) {
                          return service->enable(token, userId, username, context.stop);
                        };
                      }});
  commands.push_back({QStringLiteral("disable_biometric"), RunsOn::Waiting,
                      [service](const ArgReader&) -> Invocation {
                        return [service](const CallContext& context) {
                          return service->disable(context.stop);
                        };
                      }});
  commands.push_back({QStringLiteral("authenticate_biometric"), RunsOn::Waiting,
                      [service](const ArgReader&) -> Invocation {
                        return [service](const CallContext& context) {
                          return service->authenticate(context.stop);
                        };
                      }});
  return commands;
}

}  // namespace velmora::biometric
