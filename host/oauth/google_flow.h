#pragma once

#include "bridge/command.h"
#include "config/host_settings.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <chrono>
#include <stop_token>

namespace velmora::opener {
class Opener;
}

namespace velmora::oauth {

// Gmail, the user's e-mail address and profile, read-only contacts.
inline constexpr const char* kGoogleScopes =
    "https://mail.google.com/ https://www.googleapis.com/auth/userinfo.email "
    "https://www.googleapis.com/auth/userinfo.profile "
    "https://www.googleapis.com/auth/contacts.readonly";

// Every byte but ASCII letters, digits, "-", ".", "_" and "~" as "%XX" (upper-case hex).
QString percentEncode(const QString& text);

// 16 lower-case hex digits of the clock in nanoseconds (wrapping at 64 bits).
QString stateValue(std::chrono::nanoseconds sinceEpoch);

QString consentUrl(const QString& authUrl, const QString& clientId, const QString& redirectUri,
                   const QString& state);

// The query of the redirect request's target (first line, second word, after "?"): pieces
// without "=" are dropped, a later key replaces an earlier one, values are percent-decoded.
QHash<QString, QString> redirectParameters(const QByteArray& request);

// The three pages the browser is answered with.
QByteArray successPage();
QByteArray providerErrorPage(const QString& error, const QString& description);
QByteArray stateMismatchPage();

struct FlowOptions {
  std::chrono::milliseconds timeLimit = std::chrono::minutes(5);
  // Ends every wait of the flow at once (the host is quitting).
  std::stop_token stop = {};
};

// The whole loopback sign-in: listener, consent page in the browser, redirect, token exchange
// and user information. Result is an OAuthResult object.
bridge::CommandOutcome runGoogleSignIn(const config::GoogleSettings& settings,
                                       opener::Opener& browser, const FlowOptions& options = {});

}  // namespace velmora::oauth
