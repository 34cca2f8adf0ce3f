#include "input/input_commands.h"

#include "bridge/command_helpers.h"
#include "input/input_events.h"

namespace velmora::input {

using bridge::ArgReader;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList inputCommands() {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("inject_key_event"), RunsOn::MainThread,
                      [](const ArgReader& args) -> Invocation {
                        args.record("event", "KeyEvent", decodeKeyEvent);
                        return bridge::unavailable(QStringLiteral("inject_key_event"));
                      }});
  commands.push_back({QStringLiteral("inject_mouse_move"), RunsOn::MainThread,
                      [](const ArgReader& args) -> Invocation {
                        args.record("event", "MouseMoveEvent", decodeMouseMoveEvent);
                        return bridge::unavailable(QStringLiteral("inject_mouse_move"));
                      }});
  commands.push_back({QStringLiteral("inject_mouse_click"), RunsOn::MainThread,
                      [](const ArgReader& args) -> Invocation {
                        args.record("event", "MouseClickEvent", decodeMouseClickEvent);
                        return bridge::unavailable(QStringLiteral("inject_mouse_click"));
                      }});
  commands.push_back({QStringLiteral("inject_mouse_scroll"), RunsOn::MainThread,
                      [](const ArgReader& args) -> Invocation {
                        args.record("event", "MouseScrollEvent", decodeMouseScrollEvent);
                        return bridge::unavailable(QStringLiteral("inject_mouse_scroll"));
                      }});
  return commands;
}

}  // namespace velmora::input
