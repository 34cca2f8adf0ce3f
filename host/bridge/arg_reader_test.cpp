#include "bridge/arg_reader.h"

#include "bridge/test_support.h"
#include "input/input_events.h"

#include <gtest/gtest.h>

namespace velmora::bridge {
namespace {

using testing::json;

std::string moveError(const char* args) {
  try {
    ArgReader(QStringLiteral("inject_mouse_move"), json(args))
        .record("event", "MouseMoveEvent", input::decodeMouseMoveEvent);
  } catch (const ArgumentError& error) {
    return error.what();
  }
  return "accepted";
}

TEST(ArgReader, ThirtyTwoBitFieldsRefuseFractionsRangeAndOtherTypes) {
  const std::string prefix = "invalid args `event` for command `inject_mouse_move`: ";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {R"({"event":{"x":10,"y":-20}})", "accepted"},
      {R"({"event":{"x":2147483647,"y":-2147483648}})", "accepted"},
      {R"({"event":{"x":10.5,"y":1}})",
       prefix + "invalid type: floating point `10.5`, expected i32"},
      {R"({"event":{"x":2147483648,"y":1}})",
       prefix + "invalid value: integer `2147483648`, expected i32"},
      {R"({"event":{"x":1e300,"y":1}})",
       prefix + "invalid value: floating point `1e+300`, expected i32"},
      {R"({"event":{"x":"10","y":1}})", prefix + "invalid type: string \"10\", expected i32"},
      {R"({"event":{"x":null,"y":1}})", prefix + "invalid type: null, expected i32"},
      {R"({"event":{"y":1}})", prefix + "missing field `x`"},
      {R"({"event":[1,2]})", prefix + "invalid type: sequence, expected struct MouseMoveEvent"},
      {R"({"other":1})", "command inject_mouse_move missing required key event"},
  };
  for (const auto& [args, expected] : cases) {
    EXPECT_EQ(moveError(args), expected) << args;
  }
}

TEST(ArgReader, StringsOptionalsAndUnknownKeys) {
  const ArgReader reader(QStringLiteral("open_new_window"),
                         json(R"({"mode":"clone","sessionJson":null,"extra":[1]})"));
  EXPECT_EQ(reader.string("mode"), QStringLiteral("clone"));
  EXPECT_FALSE(reader.optionalString("sessionJson").has_value());
  EXPECT_FALSE(reader.optionalString("absent").has_value());

  const ArgReader wrong(QStringLiteral("set_window_title"), json(R"({"title":5})"));
  EXPECT_THROW(
      {
        try {
          wrong.string("title");
        } catch (const ArgumentError& error) {
          EXPECT_STREQ(error.what(),
                       "invalid args `title` for command `set_window_title`: invalid type: "
                       "integer `5`, expected a string");
          throw;
        }
      },
      ArgumentError);
}

TEST(ArgReader, HugeValuesAreCutInMessages) {
  QJsonObject args;
  args.insert(QStringLiteral("event"), QString(1'000'000, QLatin1Char('a')));
  try {
    ArgReader(QStringLiteral("inject_key_event"), args)
        .record("event", "KeyEvent", input::decodeKeyEvent);
    FAIL() << "a string is not a KeyEvent";
  } catch (const ArgumentError& error) {
    EXPECT_LT(std::string(error.what()).size(), 200U);
    EXPECT_NE(std::string(error.what()).find("expected struct KeyEvent"), std::string::npos);
  }
}

}  // namespace
}  // namespace velmora::bridge
