#pragma once

#include "config/identity.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <stop_token>

namespace velmora::biometric {

inline constexpr const char* kCredentialService = config::identity::kIdentifier;
inline constexpr const char* kCredentialAccount = "biometric_credentials";

struct FindResult {
  std::optional<QString> unreachable;  // the keychain could not be asked
  bool found = false;
  QByteArray secret;
};

struct WriteError {
  bool unreachable = false;  // true: the keychain could not be reached; false: it refused
  QString reason;
};

// The one keychain item holding the sign-in credentials (service and account above). The keychain
// may ask the user to unlock it; a stop request (the host quitting) ends that wait.
class CredentialStore {
 public:
  CredentialStore() = default;
  virtual ~CredentialStore() = default;
  CredentialStore(const CredentialStore&) = delete;
  CredentialStore& operator=(const CredentialStore&) = delete;
  CredentialStore(CredentialStore&&) = delete;
  CredentialStore& operator=(CredentialStore&&) = delete;

  virtual FindResult find(const std::stop_token& stop) = 0;
  virtual void remove(const std::stop_token& stop) = 0;  // outcome ignored by every caller
  virtual std::optional<WriteError> write(const QByteArray& secret,
                                          const std::stop_token& stop) = 0;
};

// The system keychain through QtKeychain (the Secret Service on Linux). Never falls back to a
// file in clear.
std::shared_ptr<CredentialStore> makeKeychainStore();

// Find and delete through the macOS `security` tool (looked up on PATH); the write goes to
// writer, so the secret is never on a command line.
std::shared_ptr<CredentialStore> makeSecurityToolStore(std::shared_ptr<CredentialStore> writer);

}  // namespace velmora::biometric
