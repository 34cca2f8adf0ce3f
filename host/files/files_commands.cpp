#include "files/files_commands.h"

#include "bridge/command_helpers.h"

namespace velmora::files {

using bridge::ArgReader;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList filesCommands() {
  bridge::CommandList commands;
  commands.push_back({QStringLiteral("get_local_file_path"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("attachmentId");
                        args.string("fileName");
                        return bridge::unavailable(QStringLiteral("get_local_file_path"));
                      }});
  commands.push_back({QStringLiteral("download_file"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("attachmentId");
                        args.string("fileName");
                        args.string("downloadUrl");
                        args.string("authToken");
                        return bridge::unavailable(QStringLiteral("download_file"));
                      }});
  commands.push_back({QStringLiteral("open_file"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("path");
                        return bridge::unavailable(QStringLiteral("open_file"));
                      }});
  commands.push_back({QStringLiteral("save_file_as"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("sourcePath");
                        args.string("defaultName");
                        return bridge::unavailable(QStringLiteral("save_file_as"));
                      }});
  commands.push_back({QStringLiteral("save_text_to_downloads"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("content");
                        args.string("filename");
                        return bridge::unavailable(QStringLiteral("save_text_to_downloads"));
                      }});
  commands.push_back({QStringLiteral("check_plugin_cache"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("slug");
                        args.string("version");
                        return bridge::unavailable(QStringLiteral("check_plugin_cache"));
                      }});
  commands.push_back({QStringLiteral("download_plugin"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("slug");
                        args.string("version");
                        args.string("bundleUrl");
                        return bridge::unavailable(QStringLiteral("download_plugin"));
                      }});
  commands.push_back({QStringLiteral("remove_plugin_cache"), RunsOn::Worker,
                      [](const ArgReader& args) -> Invocation {
                        args.string("slug");
                        args.optionalString("version");
                        return bridge::unavailable(QStringLiteral("remove_plugin_cache"));
                      }});
  return commands;
}

}  // namespace velmora::files
