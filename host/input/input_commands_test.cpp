#include "input/input_commands.h"

#include "bridge/test_support.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace velmora::input {
namespace {

using bridge::Dispatcher;
using bridge::testing::call;
using bridge::testing::InlineExecutor;
using bridge::testing::json;

std::string describe(const Key& key) {
  if (std::holds_alternative<char>(key)) {
    return std::string("char ") + std::get<char>(key);
  }
  return "named " + std::to_string(static_cast<int>(std::get<NamedKey>(key)));
}

// Records what each call injected; a refusal can be set per operation.
struct Journal {
  std::vector<std::string> events;
  int controllersMade = 0;
  std::optional<QString> refuseCreate;
  std::optional<QString> refuseMove;
  std::optional<QString> refuseButton;
  std::optional<QString> refuseScroll;
};

class RecordingController : public InputController {
 public:
  explicit RecordingController(Journal& journal) : journal_(journal) {}
  std::optional<QString> key(Key key, bool press) override {
    journal_.events.push_back((press ? "down " : "up ") + describe(key));
    return std::nullopt;
  }
  std::optional<QString> moveTo(std::int32_t x, std::int32_t y) override {
    if (journal_.refuseMove) {
      return journal_.refuseMove;
    }
    journal_.events.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    return std::nullopt;
  }
  std::optional<QString> button(Button button, bool press) override {
    if (journal_.refuseButton) {
      return journal_.refuseButton;
    }
    journal_.events.push_back(std::string(press ? "press " : "release ") +
                              std::to_string(static_cast<int>(button)));
    return std::nullopt;
  }
  std::optional<QString> scroll(Axis axis, std::int32_t lines) override {
    if (journal_.refuseScroll) {
      return journal_.refuseScroll;
    }
    journal_.events.push_back(std::string(axis == Axis::Vertical ? "vscroll " : "hscroll ") +
                              std::to_string(lines));
    return std::nullopt;
  }

 private:
  Journal& journal_;
};

class InputCommands : public ::testing::Test {
 protected:
  std::vector<std::string> run(const char* command, const char* event) {
    journal.events.clear();
    last = call(dispatcher, command, json(event));
    return journal.events;
  }

  Journal journal;
  InlineExecutor executor;
  Dispatcher dispatcher{inputCommands([this](QString* reason) -> std::unique_ptr<InputController> {
                          ++journal.controllersMade;
                          if (journal.refuseCreate) {
                            *reason = *journal.refuseCreate;
                            return nullptr;
                          }
                          return std::make_unique<RecordingController>(journal);
                        }),
                        executor};
  bridge::CommandOutcome last = bridge::CommandOutcome::success();
};

using Events = std::vector<std::string>;

TEST_F(InputCommands, KeysComeFromTheTableOrASingleByteCharacter) {
  const std::string returnKey = describe(NamedKey::Return);
  const std::string shift = describe(NamedKey::Shift);
  const std::vector<const char*> cases = {
      R"({"event":{"key":"a","code":"KeyA","action":"down","modifiers":{"shift":false}}})",
      R"({"event":{"key":"A","code":"KeyA","action":"up"}})",
      R"({"event":{"key":"é","code":"KeyE","action":"down"}})",
      R"({"event":{"key":"Enter","code":"NumpadEnter","action":"down"}})",
      R"({"event":{"key":"Shift","code":"ShiftRight","action":"up"}})",
      R"({"event":{"key":"F13","code":"F13","action":"down"}})",
      R"({"event":{"key":"a","code":"enter","action":"down"}})",
      R"({"event":{"key":"a","code":"KeyA","action":"press"}})",
  };
  const std::vector<Events> expected = {{"down char a"},
                                        {"up char A"},
                                        {},
                                        {"down " + returnKey},
                                        {"up " + shift},
                                        {},
                                        {"down char a"},
                                        {}};
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(run("inject_key_event", cases[i]), expected[i]) << cases[i];
    EXPECT_TRUE(last.ok()) << cases[i];
  }
  EXPECT_EQ(journal.controllersMade, static_cast<int>(cases.size()));  // one per call
}

TEST_F(InputCommands, ClicksMoveFirstThenUseTheButtonTable) {
  EXPECT_EQ(
      run("inject_mouse_click", R"({"event":{"button":"right","action":"down","x":-5,"y":10}})"),
      (Events{"move -5,10", "press 2"}));
  EXPECT_EQ(run("inject_mouse_click", R"({"event":{"button":"back","action":"up","x":1,"y":2}})"),
            (Events{"move 1,2", "release 0"}));
  EXPECT_EQ(
      run("inject_mouse_click", R"({"event":{"button":"middle","action":"press","x":3,"y":4}})"),
      (Events{"move 3,4"}));
  EXPECT_TRUE(last.ok());
  EXPECT_EQ(run("inject_mouse_move", R"({"event":{"x":2147483647,"y":-2147483648}})"),
            (Events{"move 2147483647,-2147483648"}));
}

TEST_F(InputCommands, ScrollIsVerticalFirstInWholeLines) {
  EXPECT_EQ(run("inject_mouse_scroll", R"({"event":{"dx":20,"dy":120}})"),
            (Events{"vscroll 3", "hscroll 0"}));
  EXPECT_EQ(run("inject_mouse_scroll", R"({"event":{"dx":-80,"dy":-40}})"),
            (Events{"vscroll -1", "hscroll -2"}));
  EXPECT_EQ(run("inject_mouse_scroll", R"({"event":{"dx":0,"dy":39}})"), (Events{"vscroll 0"}));
  EXPECT_EQ(run("inject_mouse_scroll", R"({"event":{"dx":0,"dy":0}})"), Events{});
}

TEST_F(InputCommands, FailuresNameTheStepAndStopThere) {
  journal.refuseScroll = "wheel stuck";
  EXPECT_EQ(run("inject_mouse_scroll", R"({"event":{"dx":80,"dy":80}})"), Events{});
  EXPECT_EQ(last.error(), "Failed to scroll: wheel stuck");

  journal.refuseMove = "off screen";
  EXPECT_EQ(run("inject_mouse_click", R"({"event":{"button":"left","action":"down","x":1,"y":1}})"),
            Events{});
  EXPECT_EQ(last.error(), "Failed to move mouse: off screen");
  journal.refuseMove.reset();

  journal.refuseButton = "busy";
  run("inject_mouse_click", R"({"event":{"button":"left","action":"down","x":1,"y":1}})");
  EXPECT_EQ(last.error(), "Failed to press button: busy");
  run("inject_mouse_click", R"({"event":{"button":"left","action":"up","x":1,"y":1}})");
  EXPECT_EQ(last.error(), "Failed to release button: busy");

  journal.refuseCreate = "cannot open display \":9\"";
  EXPECT_EQ(run("inject_key_event", R"({"event":{"key":"a","code":"KeyA","action":"down"}})"),
            Events{});
  EXPECT_EQ(last.error(), "Failed to create input controller: cannot open display \":9\"");
}

TEST_F(InputCommands, FractionalCoordinatesAreRefusedBeforeAnythingRuns) {
  run("inject_mouse_move", R"({"event":{"x":10.5,"y":1}})");
  EXPECT_TRUE(last.error().startsWith("invalid args `event` for command `inject_mouse_move`"));
  EXPECT_EQ(journal.controllersMade, 0);
}

// The real facility against the test's X display.
class XTestInjection : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    if (display != nullptr) {
      XCloseDisplay(display);
    }
  }
  bool keyIsDown(KeySym sym) const {
    char keys[32] = {};
    XQueryKeymap(display, keys);
    const KeyCode code = XKeysymToKeycode(display, sym);
    return (keys[code / 8] & (1 << (code % 8))) != 0;
  }
  std::pair<int, int> pointer() const {
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int wx = 0;
    int wy = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    return {x, y};
  }

  Display* display = nullptr;
  InlineExecutor executor;
  Dispatcher dispatcher{inputCommands(), executor};
};

TEST_F(XTestInjection, PointerMovesAndKeysStayDownUntilTheirUpEvent) {
  ASSERT_TRUE(call(dispatcher, "inject_mouse_move", json(R"({"event":{"x":123,"y":45}})")).ok());
  EXPECT_EQ(pointer(), (std::pair{123, 45}));
  ASSERT_TRUE(call(dispatcher, "inject_mouse_click",
                   json(R"({"event":{"button":"left","action":"press","x":7,"y":8}})"))
                  .ok());
  EXPECT_EQ(pointer(), (std::pair{7, 8}));

  ASSERT_TRUE(call(dispatcher, "inject_key_event",
                   json(R"({"event":{"key":"Shift","code":"ShiftLeft","action":"down"}})"))
                  .ok());
  EXPECT_TRUE(keyIsDown(XK_Shift_L));  // the call's controller is gone, the key is still down
  ASSERT_TRUE(call(dispatcher, "inject_key_event",
                   json(R"({"event":{"key":"Shift","code":"ShiftLeft","action":"up"}})"))
                  .ok());
  EXPECT_FALSE(keyIsDown(XK_Shift_L));

  ASSERT_TRUE(call(dispatcher, "inject_key_event",
                   json(R"({"event":{"key":"q","code":"KeyQ","action":"down"}})"))
                  .ok());
  EXPECT_TRUE(keyIsDown(XK_q));
  ASSERT_TRUE(call(dispatcher, "inject_key_event",
                   json(R"({"event":{"key":"q","code":"KeyQ","action":"up"}})"))
                  .ok());
  EXPECT_FALSE(keyIsDown(XK_q));
  EXPECT_TRUE(
      call(dispatcher, "inject_mouse_scroll", json(R"({"event":{"dx":-40,"dy":80}})")).ok());
}

TEST(XTestFacility, UnreachableDisplayFailsCreation) {
  const char* saved = std::getenv("DISPLAY");
  const std::string restore = saved != nullptr ? saved : "";
  setenv("DISPLAY", ":987", 1);
  QString reason;
  EXPECT_EQ(systemControllerFactory()(&reason), nullptr);
  EXPECT_EQ(reason, "cannot open display \":987\"");
  if (saved != nullptr) {
    setenv("DISPLAY", restore.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
}

}  // namespace
}  // namespace velmora::input
