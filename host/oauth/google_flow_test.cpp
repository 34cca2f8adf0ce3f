/*
 * Tests the sign-in helpers directly, then runs runGoogleSignIn end to end. FakeBrowser takes the
 * place of the opener: it finds the listener's port in the consent URL, and a worker thread sends
 * a raw redirect request over a POSIX socket and keeps whatever page comes back. The fixture
 * serves the token and user-info endpoints from one local test server, and signIn joins the
 * browser's thread before the outcome and the page are checked. The cases cover success, each
 * redirect problem, token and user-info failures, a timeout, a refusing opener and missing
 * settings.
 */
#include "oauth/google_flow.h"

#include "files/test_http_server.h"
#include "opener/opener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QJsonObject>
#include <QUrlQuery>

#include <functional>
#include <thread>

namespace velmora::oauth {
namespace {

using velmora::testing::ScopedApplication;
using velmora::testing::TestHttpServer;

TEST(ConsentUrl, CarriesTheSevenKeysInOrderPercentEncoded) {
  // A client id containing a space, and an auth URL with no query, exercise both the encoding and
  // the "?" separator.
  const QString url = consentUrl("https://accounts.example/o/oauth2/auth", "id 1.apps",
                                 "http://127.0.0.1:5000", "00000000000000ff");
  EXPECT_EQ(url,
            "https://accounts.example/o/oauth2/auth?client_id=id%201.apps"
            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5000&response_type=code"
            "&scope=https%3A%2F%2Fmail.google.com%2F%20https%3A%2F%2Fwww.googleapis.com%2Fauth%2F"
            "userinfo.email%20https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fuserinfo.profile"
            "%20https%3A%2F%2Fwww.googleapis.com%2Fauth%2Fcontacts.readonly"
            "&state=00000000000000ff&access_type=offline&prompt=consent");
  // Pins the scope string's length, so a changed scope list fails here as well as in the URL
  // above.
  EXPECT_EQ(QString::fromLatin1(kGoogleScopes).size(), 170);
  // Unreserved characters pass through unchanged; the space, both UTF-8 bytes of "é" and "/" are
  // encoded.
  EXPECT_EQ(percentEncode("a-._~Z9 é/"), "a-._~Z9%20%C3%A9%2F");
  EXPECT_EQ(stateValue(std::chrono::nanoseconds(0xABC)), "0000000000000abc");
  // -1 wraps to the largest 64-bit value.
  EXPECT_EQ(stateValue(std::chrono::nanoseconds(-1)), "ffffffffffffffff");
}

TEST(RedirectParameters, ReadTheTargetsQuery) {
  // Traced: state appears twice and s2 wins, flag has no "=" and is dropped, and empty= keeps its
  // key with an empty value.
  const auto params = redirectParameters(
      "GET /?state=s1&code=4%2F0Ab&flag&state=s2&empty= HTTP/1.1\r\nHost: x\r\n");
  EXPECT_EQ(params.value("state"), "s2");
  EXPECT_EQ(params.value("code"), "4/0Ab");  // decoded before it is exchanged
  EXPECT_FALSE(params.contains("flag"));
  EXPECT_TRUE(params.contains("empty"));
  // A line with only one word falls back to "/", an empty request has no target, and a target
  // without "?" has no query.
  EXPECT_TRUE(redirectParameters("GET\r\n\r\n").isEmpty());
  EXPECT_TRUE(redirectParameters("").isEmpty());
  EXPECT_TRUE(redirectParameters("GET /callback HTTP/1.1\r\n").isEmpty());
}

TEST(CallbackPages, EscapeTheProvidersWords) {
  const QByteArray page = providerErrorPage("access_denied", "<script>x</script>");
  EXPECT_TRUE(
      page.startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"));
  EXPECT_TRUE(page.contains("Authorization Failed"));
  // The description is escaped; the error word passes unchanged because it contains nothing to
  // escape.
  EXPECT_TRUE(page.contains("access_denied: &lt;script&gt;x&lt;/script&gt;"));
  EXPECT_TRUE(successPage().contains("&#10004; Connected!"));
  EXPECT_TRUE(stateMismatchPage().contains("State mismatch. Please try again."));
}

// Plays the browser: takes the consent URL and sends the redirect it is given to the listener.
class FakeBrowser : public opener::Opener {
 public:
  // Builds the raw request from the consent URL's redirect_uri and state.
  std::function<QByteArray(const QUrlQuery&)> redirect;

  // Records the URL and, when redirect is set, starts the thread that plays the browser's request.
  // It reports success in both cases.
  std::optional<QString> open(const QString& target) override {
    opened = target;
    const QUrlQuery query(QUrl(target).query());
    const QUrl redirectUri(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
    if (!redirect) {
      return std::nullopt;  // the user never answers
    }
    const QByteArray request = redirect(query);
    const int port = redirectUri.port();
    // The thread captures this, so the object must not move while the thread runs; copy and move
    // are deleted below for that reason.
    worker = std::thread([this, request, port] {
      const int fd = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<uint16_t>(port));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        send(fd, request.constData(), static_cast<size_t>(request.size()), 0);
        char buffer[4096];
        ssize_t got = 0;
        // Reads until the listener closes the connection after answering, so page holds the whole
        // response or stays empty.
        while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) {
          page.append(buffer, got);
        }
      }
      close(fd);
    });
    return std::nullopt;
  }
  ~FakeBrowser() override {
    if (worker.joinable()) {
      worker.join();
    }
  }
  FakeBrowser() = default;
  FakeBrowser(const FakeBrowser&) = delete;
  FakeBrowser& operator=(const FakeBrowser&) = delete;
  FakeBrowser(FakeBrowser&&) = delete;
  FakeBrowser& operator=(FakeBrowser&&) = delete;

  // Call this before reading page, so the worker's appends are finished.
  void finish() {
    if (worker.joinable()) {
      worker.join();
    }
  }

  QString opened;
  QByteArray page;
  std::thread worker;
};

QByteArray callback(const QUrlQuery& consent, const QByteArray& extra) {
  // Echoes the consent URL's state so the state check passes. extra is added inside the query,
  // before the HTTP version.
  return "GET /?state=" + consent.queryItemValue("state").toLatin1() + extra +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

class GoogleSignIn : public ::testing::Test {
 protected:
  config::GoogleSettings settings() const {
    // The secret contains a space, "&" and "=", so the form body's encoding can be checked by
    // decoding it back.
    return {"client-1.apps.example", "secret s&=", "https://accounts.example/o/oauth2/auth",
            google.url("/token"), google.url("/oauth2/v2/userinfo")};
  }
  bridge::CommandOutcome signIn(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto outcome = runGoogleSignIn(settings(), browser, FlowOptions{limit});
    // Joins the worker before returning, so browser.page is complete when the checks run.
    browser.finish();
    return outcome;
  }

  ScopedApplication application;
  TestHttpServer google;
  FakeBrowser browser;
};

TEST_F(GoogleSignIn, CompletesAgainstTheTokenAndUserInfoEndpoints) {
  google.route("/token", {200, "OK", R"({"access_token":"at-1","expires_in":3599})"});
  google.route("/oauth2/v2/userinfo", {200, "OK", R"({"email":"ana@example.com"})"});
  browser.redirect = [](const QUrlQuery& consent) {
    // "4%2F0Ab%20c" is decoded by the redirect parser and must come back encoded the same way as
    // the first form field. scope is an extra key that the flow ignores.
    return callback(consent, "&code=4%2F0Ab%20c&scope=x");
  };
  const auto outcome = signIn();
  ASSERT_TRUE(outcome.ok()) << outcome.error().toStdString();
  // The absent refresh_token and name come back as empty strings, and the whole-number expires_in
  // of 3599 is kept.
  EXPECT_EQ(outcome.value().toObject(), QJsonObject({{"access_token", "at-1"},
                                                     {"refresh_token", ""},
                                                     {"expires_in", 3599},
                                                     {"email", "ana@example.com"},
                                                     {"name", ""}}));
  EXPECT_TRUE(browser.page.contains("Connected!"));
  EXPECT_TRUE(browser.opened.startsWith("https://accounts.example/o/oauth2/auth?client_id="));

  ASSERT_EQ(google.requests().size(), 2);
  const auto& exchange = google.requests()[0];
  EXPECT_EQ(exchange.method, "POST");
  const QUrlQuery form(QString::fromLatin1(exchange.body));
  EXPECT_EQ(exchange.body.left(exchange.body.indexOf("&client_id")), "code=4%2F0Ab%20c");
  EXPECT_EQ(form.queryItemValue("client_secret", QUrl::FullyDecoded), "secret s&=");
  EXPECT_EQ(form.queryItemValue("grant_type"), "authorization_code");
  EXPECT_TRUE(
      form.queryItemValue("redirect_uri", QUrl::FullyDecoded).startsWith("http://127.0.0.1:"));
  // The second request is the user-info call, made with the token from the first.
  EXPECT_EQ(google.requests()[1].headers.value("authorization"), "Bearer at-1");
}

TEST_F(GoogleSignIn, RedirectProblemsAnswerTheBrowserAndFail) {
  struct Case {
    QByteArray extra;
    bool keepState;
    const char* error;
    const char* page;
  };
  // In order: an error with the default description, an error with a decoded description, a state
  // other than the consent URL's, and a matching state with no code.
  for (const Case& c :
       {Case{"&error=access_denied", true, "OAuth error: access_denied - Unknown error",
             "access_denied: Unknown error"},
        Case{"&error=x&error_description=Nope%20no", true, "OAuth error: x - Nope no",
             "x: Nope no"},
        Case{"&code=abc", false, "OAuth state mismatch", "Security Error"},
        Case{"", true, "No authorization code received", ""}}) {
    // A fresh browser for each case, so page starts empty and opened is not carried over.
    FakeBrowser fresh;
    fresh.redirect = [&c](const QUrlQuery& consent) {
      if (!c.keepState) {
        return "GET /?state=0000000000000000" + c.extra + " HTTP/1.1\r\n\r\n";
      }
      return callback(consent, c.extra);
    };
    const auto outcome = runGoogleSignIn(settings(), fresh, FlowOptions{std::chrono::seconds(10)});
    fresh.finish();
    EXPECT_EQ(outcome.error(), c.error);
    EXPECT_TRUE(fresh.page.contains(c.page)) << fresh.page.toStdString();
    // contains("") is always true, so the no-page case checks for an empty page instead.
    if (*c.page == '\0') {
      EXPECT_TRUE(fresh.page.isEmpty());
    }
  }
  // Every case fails before the token exchange, so the endpoints are never called.
  EXPECT_TRUE(google.requests().isEmpty());
}

TEST_F(GoogleSignIn, TokenAndUserInfoFailures) {
  browser.redirect = [](const QUrlQuery& consent) { return callback(consent, "&code=c"); };
  struct Case {
    TestHttpServer::Reply token;
    TestHttpServer::Reply user;
    const char* error = "";
  };
  const TestHttpServer::Reply goodToken{200, "OK", R"({"access_token":"a","expires_in":3599.5})"};
  const TestHttpServer::Reply goodUser{200, "OK", R"({"name":"Ana"})"};
  for (const Case& c : {
           // In order: an error status carries the body into the text, a non-JSON body fails
           // parsing, a missing access_token, and a user-info body that is not JSON.
           Case{{400, "Bad Request", R"({"error":"invalid_grant"})"},
                goodUser,
                R"(Token exchange failed: {"error":"invalid_grant"})"},
           Case{{200, "OK", "<html>"}, goodUser, "Failed to parse token response: "},
           Case{{200, "OK", R"({"token_type":"Bearer"})"}, goodUser, "No access_token in response"},
           Case{goodToken, {500, "Internal Server Error", "oops"}, "Failed to parse user info: "},
       }) {
    google.route("/token", c.token);
    google.route("/oauth2/v2/userinfo", c.user);
    FakeBrowser fresh;
    // Reuses the redirect set on the fixture's browser, which is itself used by signIn after the
    // loop.
    fresh.redirect = browser.redirect;
    const auto outcome = runGoogleSignIn(settings(), fresh, FlowOptions{std::chrono::seconds(10)});
    fresh.finish();
    EXPECT_TRUE(outcome.error().startsWith(c.error)) << outcome.error().toStdString();
    EXPECT_TRUE(fresh.page.contains("Connected!"));  // the browser was already told
  }
  google.route("/token", goodToken);
  google.route("/oauth2/v2/userinfo", goodUser);
  const auto outcome = signIn();
  ASSERT_TRUE(outcome.ok()) << outcome.error().toStdString();
  // An expires_in of 3599.5 is not a whole number, so the default of 3600 is returned.
  EXPECT_EQ(outcome.value().toObject().value("expires_in").toInteger(), 3600);
  EXPECT_EQ(outcome.value().toObject().value("name").toString(), "Ana");

  auto unreachable = settings();
  // Port 1 on loopback, which the test expects to refuse connections, leads to the NotSent
  // outcome.
  unreachable.tokenUrl = "http://127.0.0.1:1/token";
  FakeBrowser fresh;
  fresh.redirect = browser.redirect;
  const auto unsent = runGoogleSignIn(unreachable, fresh, FlowOptions{std::chrono::seconds(10)});
  fresh.finish();
  EXPECT_TRUE(unsent.error().startsWith("Token exchange request failed: "));
}

TEST_F(GoogleSignIn, SilentBrowserTimesOutAndRefusingOpenerFails) {
  // No redirect is set, so the browser never connects and the 300 ms deadline ends the accept
  // wait.
  EXPECT_EQ(signIn(std::chrono::milliseconds(300)).error(),
            "OAuth timed out — no response received within 5 minutes");

  class RefusingOpener : public opener::Opener {
   public:
    // Any returned text is treated as an opener failure and appended to the message.
    std::optional<QString> open(const QString&) override {
      return QString("xdg-open exited with status 3");
    }
  } refusing;
  EXPECT_EQ(runGoogleSignIn(settings(), refusing).error(),
            "Failed to open browser: xdg-open exited with status 3");

  auto unconfigured = settings();
  unconfigured.clientSecret.clear();
  // The configuration check comes before the opener, so the refusing opener is never called.
  EXPECT_TRUE(runGoogleSignIn(unconfigured, refusing)
                  .error()
                  .startsWith("Google sign-in is not configured"));
}

}  // namespace
}  // namespace velmora::oauth
