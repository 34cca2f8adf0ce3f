// The desktop host with one extra command, "bench_text", answering a string of `size`
// characters, so the bridge's cost for large results can be measured in the real window.
#include "app/run.h"
#include "bridge/command_helpers.h"

int main(int argc, char** argv) {
  using namespace velmora::bridge;
  velmora::RunOptions options;
  options.extraCommands.push_back(
      {QStringLiteral("bench_text"), RunsOn::Worker, [](const ArgReader& args) -> Invocation {
         const QString size = args.string("size");
         return [size](const CallContext&) {
           return CommandOutcome::success(QString(size.toInt(), QLatin1Char('x')));
         };
       }});
  return velmora::run(argc, argv, std::move(options));
}
