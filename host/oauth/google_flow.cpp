/*
 * Runs a loopback OAuth authorization-code sign-in and turns the result into a command outcome.
 * runGoogleSignIn listens on a local ephemeral port and opens the consent URL built by consentUrl
 * in the browser. It then waits, under one deadline and stop token, for a single connection and
 * its request. redirectParameters reads the redirect's query, and the browser is answered with one
 * of the page helpers before any network call is made. Only after that is the code exchanged at
 * the token URL and the access token used to read user information, whose fields are gathered into
 * the result object.
 */
#include "oauth/google_flow.h"

#include "files/http_fetch.h"
#include "opener/opener.h"
#include "runtime/stoppable_wait.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

namespace velmora::oauth {

using bridge::CommandOutcome;

namespace {

// Only this much of the redirect request is read; the query sits on its first line.
constexpr qint64 kMaxRequestBytes = 4096;
constexpr qint64 kDefaultExpiresIn = 3600;

QByteArray page(const QByteArray& body) {
  // No Content-Length is sent. Connection: close and the disconnect in answer mark the end of the
  // body.
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
         "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Velmora</title></head>"
         "<body style=\"font-family: -apple-system, BlinkMacSystemFont, 'Segoe UI', system-ui, "
         "sans-serif; text-align: center; padding: 60px;\">" +
         body + "</body></html>";
}

CommandOutcome fail(const char* phrase, const QString& reason = {}) {
  return CommandOutcome::failure(QString::fromUtf8(phrase) + reason);
}

// Answers the browser and ends the connection.
void answer(QTcpSocket& socket, const QByteArray& response) {
  // An empty response skips the write, so the browser gets a bare disconnect and no page.
  if (!response.isEmpty()) {
    socket.write(response);
    // Waits up to 2 s so the page goes out before the disconnect below; closing may wait up to 1 s
    // more.
    socket.waitForBytesWritten(2000);
  }
  socket.disconnectFromHost();
  if (socket.state() != QAbstractSocket::UnconnectedState) {
    socket.waitForDisconnected(1000);
  }
}

QString stringField(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  // A missing or non-string field becomes an empty string, so the result still carries the key.
  return value.isString() ? value.toString() : QString();
}

// A non-negative integer number of seconds; anything else gives the default.
qint64 expiresIn(const QJsonValue& value) {
  if (!value.isDouble()) {
    return kDefaultExpiresIn;
  }
  const double seconds = value.toDouble();
  // Fractions, negatives and values above 9e15 fall back to the default: 3599.5 gives 3600, while
  // 3599 is kept. The upper bound keeps the cast within qint64.
  if (seconds < 0 || std::trunc(seconds) != seconds || seconds > 9.0e15) {
    return kDefaultExpiresIn;
  }
  return static_cast<qint64>(seconds);
}

}  // namespace

QString percentEncode(const QString& text) {
  // Encodes the UTF-8 bytes, so "é" becomes "%C3%A9" and "/" becomes "%2F".
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString stateValue(std::chrono::nanoseconds sinceEpoch) {
  // The count is cast to unsigned so a negative count wraps instead of printing a minus. Width 16
  // pads with '0', so 0xABC gives "0000000000000abc".
  return QStringLiteral("%1").arg(static_cast<std::uint64_t>(sinceEpoch.count()), 16, 16,
                                  QLatin1Char('0'));
}

QString consentUrl(const QString& authUrl, const QString& clientId, const QString& redirectUri,
                   const QString& state) {
  // An auth URL that already has a query gets "&" instead of a second "?".
  return authUrl + (authUrl.contains(u'?') ? u'&' : u'?') + QStringLiteral("client_id=") +
         percentEncode(clientId) + QStringLiteral("&redirect_uri=") + percentEncode(redirectUri) +
         QStringLiteral("&response_type=code&scope=") +
         percentEncode(QString::fromLatin1(kGoogleScopes)) + QStringLiteral("&state=") +
         percentEncode(state) + QStringLiteral("&access_type=offline&prompt=consent");
}

QHash<QString, QString> redirectParameters(const QByteArray& request) {
  const QString text = QString::fromUtf8(request);
  // Only the request line matters. A trailing CR left by CRLF line endings is removed.
  QString firstLine = text.section(u'\n', 0, 0);
  if (firstLine.endsWith(u'\r')) {
    firstLine.chop(1);
  }
  const QStringList words = firstLine.split(u' ', Qt::SkipEmptyParts);
  // A request line with no target falls back to "/", which has no query and so gives an empty
  // result.
  const QString target = words.size() > 1 ? words[1] : QStringLiteral("/");
  const qsizetype question = target.indexOf(u'?');
  QHash<QString, QString> parameters;
  if (question < 0) {
    return parameters;
  }
  for (const QString& piece : target.mid(question + 1).split(u'&')) {
    const qsizetype equals = piece.indexOf(u'=');
    if (equals < 0) {
      continue;
    }
    // Keys are kept as sent and only values are decoded. insert replaces, so a repeated key keeps
    // its last value.
    parameters.insert(piece.left(equals),
                      QUrl::fromPercentEncoding(piece.mid(equals + 1).toUtf8()));
  }
  return parameters;
}

QByteArray successPage() {
  return page(
      "<h1 style=\"color: #2e7d32;\">&#10004; Connected!</h1>"
      "<p>Your Gmail account has been connected to Velmora.</p>"
      "<p style=\"color: #666;\">You can close this window and return to the app.</p>");
}

QByteArray providerErrorPage(const QString& error, const QString& description) {
  // Both words come from the redirect query, so they are HTML-escaped before they go into the
  // page.
  return page("<h1 style=\"color: #d32f2f;\">Authorization Failed</h1><p>" +
              error.toHtmlEscaped().toUtf8() + ": " + description.toHtmlEscaped().toUtf8() +
              "</p><p>You can close this window.</p>");
}

QByteArray stateMismatchPage() {
  return page(
      "<h1 style=\"color: #d32f2f;\">Security Error</h1>"
      "<p>State mismatch. Please try again.</p>");
}

CommandOutcome runGoogleSignIn(const config::GoogleSettings& settings, opener::Opener& browser,
                               const FlowOptions& options) {
  // Checked before anything is bound or opened, so an unconfigured host never reaches the browser.
  if (settings.clientId.isEmpty() || settings.clientSecret.isEmpty()) {
    return fail(
        "Google sign-in is not configured: set VELMORA_GOOGLE_CLIENT_ID and "
        "VELMORA_GOOGLE_CLIENT_SECRET");
  }
  QTcpServer listener;
  // Port 0 lets the system pick a free port. The redirect URI carries that port and is sent again
  // unchanged in the token exchange.
  if (!listener.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
    return fail("Failed to bind local server: ", listener.errorString());
  }
  const QString redirectUri = QStringLiteral("http://127.0.0.1:%1").arg(listener.serverPort());
  // The clock in nanoseconds serves as the state that the redirect must echo back.
  const QString state = stateValue(std::chrono::system_clock::now().time_since_epoch());

  if (const auto error =
          browser.open(consentUrl(settings.authUrl, settings.clientId, redirectUri, state))) {
    return fail("Failed to open browser: ", *error);
  }

  // One deadline covers both the accept wait and the read wait, so the limit bounds the whole wait
  // for the browser.
  const QDeadlineTimer deadline(options.timeLimit);
  // Returns the failure for a wait that ended without its event, if it did.
  const auto gaveUp = [](runtime::WaitEnd end) -> std::optional<CommandOutcome> {
    if (end == runtime::WaitEnd::TimedOut) {
      return fail("OAuth timed out — no response received within 5 minutes");
    }
    if (end == runtime::WaitEnd::Stopped) {
      return fail("OAuth cancelled: ", runtime::quittingText());
    }
    return std::nullopt;
  };
  std::unique_ptr<QTcpSocket> connection;
  {
    runtime::StoppableWait accepted(options.stop);
    QObject::connect(&listener, &QTcpServer::newConnection, accepted.context(),
                     [&accepted] { accepted.finish(); });
    QObject::connect(&listener, &QTcpServer::acceptError, accepted.context(),
                     [&accepted] { accepted.finish(); });
    // A connection that is already queued needs no wait. The second check catches a wait that
    // ended through acceptError or the stop token rather than a connection.
    if (!listener.hasPendingConnections()) {
      if (auto failure = gaveUp(accepted.wait(deadline))) {
        return *failure;
      }
    }
    if (!listener.hasPendingConnections()) {
      return fail("Failed to accept connection: ", listener.errorString());
    }
    connection.reset(listener.nextPendingConnection());
  }
  // Data may already be buffered. Otherwise the code waits for data, an error or the peer closing,
  // and no bytes after that counts as a failed read.
  if (connection->bytesAvailable() == 0) {
    runtime::StoppableWait readable(options.stop);
    const auto finish = [&readable] { readable.finish(); };
    QObject::connect(connection.get(), &QTcpSocket::readyRead, readable.context(), finish);
    QObject::connect(connection.get(), &QTcpSocket::errorOccurred, readable.context(), finish);
    QObject::connect(connection.get(), &QTcpSocket::disconnected, readable.context(), finish);
    if (auto failure = gaveUp(readable.wait(deadline))) {
      return *failure;
    }
    if (connection->bytesAvailable() == 0) {
      return fail("Failed to read request: ", connection->errorString());
    }
  }
  // A single read of what has arrived, capped at kMaxRequestBytes; the rest of the request is
  // never read.
  const QByteArray request = connection->read(kMaxRequestBytes);
  const QHash<QString, QString> parameters = redirectParameters(request);

  // A provider error is handled before the state check, so its page is shown even without a
  // matching state.
  if (parameters.contains(QStringLiteral("error"))) {
    const QString error = parameters.value(QStringLiteral("error"));
    const QString description =
        parameters.value(QStringLiteral("error_description"), QStringLiteral("Unknown error"));
    answer(*connection, providerErrorPage(error, description));
    return fail("OAuth error: ", error + QStringLiteral(" - ") + description);
  }
  const auto sentState = parameters.constFind(QStringLiteral("state"));
  // A missing state is treated the same as a wrong one.
  if (sentState == parameters.constEnd() || sentState.value() != state) {
    answer(*connection, stateMismatchPage());
    return fail("OAuth state mismatch");
  }
  const auto code = parameters.constFind(QStringLiteral("code"));
  if (code == parameters.constEnd()) {
    // With no code, the browser gets no page, only the closed connection.
    answer(*connection, {});
    return fail("No authorization code received");
  }
  // The browser is told of success before the exchange, so later token or user-info failures still
  // leave it showing this page. The socket and listener are released before any network call.
  answer(*connection, successPage());
  connection.reset();
  listener.close();

  net::HttpRequest exchange;
  exchange.url = settings.tokenUrl;
  exchange.method = "POST";
  exchange.headers.append(
      qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
  // The code was decoded by redirectParameters and is encoded again here, like every other form
  // value, so a secret containing "&" or "=" stays a single field.
  exchange.body =
      ("code=" + percentEncode(code.value()) + "&client_id=" + percentEncode(settings.clientId) +
       "&client_secret=" + percentEncode(settings.clientSecret) +
       "&redirect_uri=" + percentEncode(redirectUri) + "&grant_type=authorization_code")
          .toLatin1();
  exchange.stop = options.stop;
  const net::HttpResponse tokens = net::httpFetch(exchange);
  // NotSent is checked before the status and BodyFailed after it, so an error status takes
  // precedence over a broken body.
  if (tokens.outcome == net::HttpResponse::Outcome::NotSent) {
    return fail("Token exchange request failed: ", tokens.error);
  }
  if (!tokens.isSuccess()) {
    return fail("Token exchange failed: ", QString::fromUtf8(tokens.body));
  }
  if (tokens.outcome == net::HttpResponse::Outcome::BodyFailed) {
    return fail("Failed to parse token response: ", tokens.error);
  }
  QJsonParseError parseError{};
  const QJsonDocument tokenJson = QJsonDocument::fromJson(tokens.body, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    return fail("Failed to parse token response: ", parseError.errorString());
  }
  // A JSON document that is not an object gives an empty object here, which then fails the
  // access_token check.
  const QJsonObject tokenObject = tokenJson.object();
  const QJsonValue accessToken = tokenObject.value(QLatin1String("access_token"));
  if (!accessToken.isString()) {
    return fail("No access_token in response");
  }

  net::HttpRequest userInfo;
  userInfo.url = settings.userInfoUrl;
  userInfo.headers.append({"Authorization", "Bearer " + accessToken.toString().toUtf8()});
  userInfo.stop = options.stop;
  // Failure at this step depends only on the NotSent outcome and on whether the body parses as
  // JSON.
  const net::HttpResponse user = net::httpFetch(userInfo);
  if (user.outcome == net::HttpResponse::Outcome::NotSent) {
    return fail("User info request failed: ", user.error);
  }
  const QJsonDocument userJson = QJsonDocument::fromJson(user.body, &parseError);
  if (parseError.error != QJsonParseError::NoError) {
    return fail("Failed to parse user info: ", parseError.errorString());
  }
  // A non-object here also gives an empty object, so email and name become empty strings.
  const QJsonObject userObject = userJson.object();

  QJsonObject result;
  result.insert(QStringLiteral("access_token"), accessToken.toString());
  result.insert(QStringLiteral("refresh_token"), stringField(tokenObject, "refresh_token"));
  result.insert(QStringLiteral("expires_in"),
                expiresIn(tokenObject.value(QLatin1String("expires_in"))));
  result.insert(QStringLiteral("email"), stringField(userObject, "email"));
  result.insert(QStringLiteral("name"), stringField(userObject, "name"));
  return CommandOutcome::success(result);
}

}  // namespace velmora::oauth
