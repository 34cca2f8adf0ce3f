/*
 * Tests TrayController against a fake main window that records each call, and tests the icon
 * fallback when both the theme icon and the file are missing. The fake starts out present and
 * visible.
 */
#include "app/tray.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <vector>

namespace velmora::app {
namespace {

class FakeMainWindow : public MainWindowHandle {
 public:
  bool exists() const override { return present; }
  bool isVisible() const override { return visible; }
  void show() override {
    calls.emplace_back("show");
    visible = true;
  }
  void hide() override {
    calls.emplace_back("hide");
    visible = false;
  }
  void focus() override { calls.emplace_back("focus"); }

  bool present = true;
  bool visible = true;
  std::vector<std::string> calls;
};

TEST(TrayController, LeftReleaseTogglesAndOtherClicksDoNothing) {
  FakeMainWindow window;
  int quits = 0;
  TrayController tray(window, [&quits] { ++quits; });

  tray.onIconEvent(TrayClick::Other);
  EXPECT_TRUE(window.calls.empty());

  // The first left click hides the visible window, and the second shows and focuses it.
  tray.onIconEvent(TrayClick::LeftRelease);
  tray.onIconEvent(TrayClick::LeftRelease);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"hide", "show", "focus"}));

  // With no main window, clicks and the show and hide items do nothing, and quit is not called.
  window.present = false;
  window.calls.clear();
  tray.onIconEvent(TrayClick::LeftRelease);
  tray.onMenuItem("show");
  tray.onMenuItem("hide");
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(quits, 0);
}

TEST(TrayController, MenuItems) {
  FakeMainWindow window;
  window.visible = false;
  int quits = 0;
  TrayController tray(window, [&quits] { ++quits; });

  // hide is forwarded even to a hidden window, which is why a hide is recorded.
  tray.onMenuItem("hide");  // already hidden: stays hidden
  EXPECT_FALSE(window.visible);
  tray.onMenuItem("show");
  tray.onMenuItem("show");  // visible: shown again with focus
  tray.onMenuItem("unknown");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"hide", "show", "focus", "show", "focus"}));
  EXPECT_EQ(quits, 0);
  // quit is called exactly once.
  tray.onMenuItem("quit");
  EXPECT_EQ(quits, 1);
}

TEST(TrayIcon, FallsBackToTheBuiltInIcon) {
  int argc = 1;
  char name[] = "tests";
  char* argv[] = {name, nullptr};
  // A QGuiApplication must exist before icons and images are loaded.
  const QGuiApplication application(argc, argv);
  const QIcon fallback = loadTrayIcon("/nonexistent/icons/icon.png", "velmora-no-such-icon");
  ASSERT_FALSE(fallback.isNull());
  // The built-in icon is 32 by 32, and actualSize does not scale it up to the requested 64 by 64.
  EXPECT_EQ(fallback.actualSize(QSize(64, 64)), QSize(32, 32));
}

}  // namespace
}  // namespace velmora::app
