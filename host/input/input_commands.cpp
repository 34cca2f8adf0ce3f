#include "input/input_commands.h"

#include "input/input_events.h"
#include "input/input_injector.h"

namespace velmora::input {

using bridge::ArgReader;
using bridge::CallContext;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList inputCommands(const ControllerFactory& factory) {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("inject_key_event"), RunsOn::MainThread,
                      [factory](const ArgReader& args) -> Invocation {
                        KeyEvent event = args.record("event", "KeyEvent", decodeKeyEvent);
                        return [factory, event](const CallContext&) {
                          return injectKey(factory, event);
                        };
                      }});
  commands.push_back(
      {QStringLiteral("inject_mouse_move"), RunsOn::MainThread,
       [factory](const ArgReader& args) -> Invocation {
         MouseMoveEvent event = args.record("event", "MouseMoveEvent", decodeMouseMoveEvent);
         return [factory, event](const CallContext&) { return injectMouseMove(factory, event); };
       }});
  commands.push_back(
      {QStringLiteral("inject_mouse_click"), RunsOn::MainThread,
       [factory](const ArgReader& args) -> Invocation {
         MouseClickEvent event = args.record("event", "MouseClickEvent", decodeMouseClickEvent);
         return [factory, event](const CallContext&) { return injectMouseClick(factory, event); };
       }});
  commands.push_back(
      {QStringLiteral("inject_mouse_scroll"), RunsOn::MainThread,
       [factory](const ArgReader& args) -> Invocation {
         MouseScrollEvent event = args.record("event", "MouseScrollEvent", decodeMouseScrollEvent);
         return [factory, event](const CallContext&) { return injectMouseScroll(factory, event); };
       }});
  return commands;
}

}  // namespace velmora::input
