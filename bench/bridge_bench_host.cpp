// The desktop host with extra commands for benchmarks: "bench_text" answers a string of `size`
// characters, and "tool_capture_screen_frame" captures the way the macOS tools do (a screenshot
// program per frame writing a file), for comparison with the in-process capture.
#include "app/run.h"
#include "bridge/command_helpers.h"
#include "capture/capture_commands.h"

int main(int argc, char** argv) {
  using namespace velmora::bridge;
  velmora::RunOptions options;
  options.extraCommands.push_back(
      {QStringLiteral("bench_text"), RunsOn::Worker, [](const ArgReader& args) -> Invocation {
         const QString size = args.string("size");
         return [size](const CallContext&) {
           return CommandOutcome::successText(QByteArray(size.toInt(), 'x'));
         };
       }});
  for (auto& command :
       velmora::capture::captureCommands(velmora::capture::makeToolScreenSource())) {
    command.name.prepend(QStringLiteral("tool_"));
    options.extraCommands.push_back(std::move(command));
  }
  return velmora::run(argc, argv, std::move(options));
}
