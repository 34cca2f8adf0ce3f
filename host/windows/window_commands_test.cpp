/*
 * Checks the label's bit folding, the title and page chosen for each mode, and the session's
 * percent-encoding. It also runs the three window commands through a dispatcher on an inline
 * executor, against a fake service that records calls and can be set to fail.
 */
#include "windows/window_commands.h"

#include "bridge/test_support.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace velmora::windows {
namespace {

using bridge::testing::call;
using bridge::testing::json;

TEST(WindowLabel, MixesTheClockIntoSixteenHexDigits) {
  using std::chrono::nanoseconds;
  EXPECT_EQ(newWindowLabel(nanoseconds(0)), "velmora-0000000000000000");
  // Values below 2^48 pass through unchanged, only padded to 16 digits.
  EXPECT_EQ(newWindowLabel(nanoseconds(0xABC)), "velmora-0000000000000abc");
  // Bits above 48 are folded onto the low 48: n = 2^48 + 5 gives 5 ^ 1.
  EXPECT_EQ(newWindowLabel(nanoseconds((std::int64_t{1} << 48) + 5)), "velmora-0000000000000004");
  // A real clock value: 1,765,000,000 s in nanoseconds.
  const std::int64_t n = 1'765'000'000LL * 1'000'000'000LL;
  // Recomputes the fold independently for a clock-sized value, whose top 16 bits are nonzero.
  const std::uint64_t expected =
      (static_cast<std::uint64_t>(n) & ((1ULL << 48) - 1)) ^ (static_cast<std::uint64_t>(n) >> 48);
  EXPECT_EQ(newWindowLabel(nanoseconds(n)),
            QStringLiteral("velmora-%1").arg(expected, 16, 16, QLatin1Char('0')));
}

TEST(NewWindowSpec, ModeDecidesTitleAndPage) {
  // The session holds a space, a slash, an accented letter, an ampersand, quotes and backslash
  // escapes, so the encoding of each is checked.
  const QString session = R"({"token":"t k","userId":"u/1","username":"Ána & \"Bo\""})";
  struct Case {
    const char* mode;
    bool withSession;
    const char* title;
    bool carriesSession;
  };
  // Covers clone with and without a session, fresh with a session that must be ignored, and an
  // unknown mode.
  for (const Case& c :
       {Case{"clone", true, "Velmora", true}, Case{"clone", false, "Velmora", false},
        Case{"fresh", true, "Velmora — New Account", false},
        Case{"other", false, "Velmora — New Account", false}}) {
    const auto spec =
        newWindowSpec("velmora-1", c.mode, c.withSession ? std::optional(session) : std::nullopt);
    EXPECT_EQ(spec.title, QString::fromUtf8(c.title)) << c.mode;
    EXPECT_EQ(spec.size, QSize(1200, 800));
    EXPECT_EQ(spec.minimumSize, QSize(800, 600));
    if (c.carriesSession) {
      ASSERT_TRUE(spec.page.startsWith("index.html?mode=clone&session=%7B%22token%22"));
      EXPECT_FALSE(spec.page.contains(' '));
      // Á becomes two percent-encoded UTF-8 bytes, and the JSON's backslash escapes become %5C.
      EXPECT_TRUE(spec.page.contains("%C3%81na%20%26%20%5C%22Bo%5C%22"));
      const QUrlQuery query(spec.page.mid(spec.page.indexOf('?') + 1));
      // Decoding the query value must give back the exact JSON, showing that the ampersand inside
      // it did not split the query.
      EXPECT_EQ(query.queryItemValue("session", QUrl::FullyDecoded), session);
    } else {
      EXPECT_EQ(spec.page, "index.html?mode=fresh") << c.mode;
    }
  }
}

class FakeWindows : public WindowService {
 public:
  std::optional<QString> openWindow(const WindowSpec& spec) override {
    opened.push_back(spec);
    return openError;
  }
  std::optional<QString> setWindowTitle(const QString& label, const QString& title) override {
    titles.emplace_back(label, title);
    return std::nullopt;
  }
  void bringMainWindowToFront() override { ++broughtToFront; }

  std::optional<QString> openError;
  std::vector<WindowSpec> opened;
  std::vector<std::pair<QString, QString>> titles;
  int broughtToFront = 0;
};

TEST(WindowCommands, OpenTitleAndFront) {
  FakeWindows service;
  bridge::testing::InlineExecutor executor;
  const bridge::Dispatcher dispatcher(windowCommands(service), executor);

  const auto opened = call(dispatcher, "open_new_window", json(R"({"mode":"fresh"})"));
  ASSERT_TRUE(opened.ok());
  // The returned label must have the documented shape: the prefix and exactly 16 lowercase hex
  // digits.
  EXPECT_TRUE(opened.value().toString().contains(QRegularExpression("^velmora-[0-9a-f]{16}$")));
  ASSERT_EQ(service.opened.size(), 1U);
  EXPECT_EQ(service.opened[0].label, opened.value().toString());

  // From here the fake fails every openWindow, and the command must prefix the service's reason.
  service.openError = "label in use";
  EXPECT_EQ(call(dispatcher, "open_new_window", json(R"({"mode":"clone"})")).error(),
            "Failed to create window: label in use");
  // A missing mode fails with a missing-key message naming the command.
  EXPECT_EQ(call(dispatcher, "open_new_window", json("{}")).error(),
            "command open_new_window missing required key mode");

  // The label given to the call is the one the fake receives, so the title goes to the calling
  // window.
  EXPECT_TRUE(call(dispatcher, "set_window_title", json(R"({"title":"Velmora — ana"})"),
                   "velmora-0123456789abcdef")
                  .ok());
  ASSERT_EQ(service.titles.size(), 1U);
  EXPECT_EQ(service.titles[0].first, "velmora-0123456789abcdef");
  EXPECT_EQ(service.titles[0].second, QString::fromUtf8("Velmora — ana"));

  // A success without a value reaches the caller as null.
  EXPECT_TRUE(call(dispatcher, "bring_to_front").value().isNull());
  EXPECT_EQ(service.broughtToFront, 1);
}

}  // namespace
}  // namespace velmora::windows
