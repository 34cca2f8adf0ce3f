#pragma once

#include "biometric/credential_store.h"
#include "bridge/command.h"

#include <QString>

#include <memory>

namespace velmora::biometric {

// How fingerprint checks run: interpreter + helper script, found by scriptPath.
struct BiometricPlatform {
  QString interpreter;  // "swift" on macOS, "sh" on Linux
  QString checkScript;  // prints "true" when a fingerprint can be used
  QString authScript;   // prompts; prints "OK" or "ERROR:<message>"
  QString workingDir;
  QString executableDir;
  std::shared_ptr<CredentialStore> store;

  static BiometricPlatform system();
};

// First existing of: <executableDir>/scripts/<name>, <workingDir>/scripts/<name>,
// <workingDir>/host/scripts/<name>; the first when none exists.
QString scriptPath(const QString& name, const QString& workingDir, const QString& executableDir);

// The credentials text: compact JSON with token, user_id and username in this order.
QByteArray credentialsText(const QString& token, const QString& userId, const QString& username);

bridge::CommandList biometricCommands(BiometricPlatform platform = BiometricPlatform::system());

}  // namespace velmora::biometric
