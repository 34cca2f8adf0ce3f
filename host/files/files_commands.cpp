/*
 * Registers the file commands on the bridge. All of them share one const FileStore held by a
 * shared pointer that each handler and invocation copies, so the store lives as long as any
 * command that may still run. Each handler reads its arguments when the call is parsed and
 * captures copies of them. The invocation then calls the matching FileStore method, passing the
 * call's stop token where that method can be stopped. Lookups run on workers, network and opener
 * calls on the waiting pool, and writes, copies and removals go to the blocking runner through
 * offWorker.
 */
#include "files/files_commands.h"

#include "files/file_store.h"

#include <memory>

namespace velmora::files {

using bridge::ArgReader;
using bridge::CallContext;
using bridge::Invocation;
using bridge::RunsOn;

bridge::CommandList filesCommands(const FileLocations& locations, opener::Opener& opener,
                                  bridge::BlockingRunner blocking,
                                  std::chrono::milliseconds stallLimit) {
  const auto store = std::make_shared<const FileStore>(locations, opener, stallLimit);
  // Copies, writes and removals run on the blocking pool; the commands that wait for them, like
  // downloads and the opener, run on the waiting pool, so neither holds up the workers.
  const auto offWorker =
      [blocking = std::move(blocking)](const std::function<bridge::CommandOutcome()>& work) {
        // Without a blocking runner, the work runs inline on the calling thread. Either way
        // offWorker returns the outcome, so the work has finished before the invocation that
        // captured its references returns.
        return blocking ? blocking(work) : work();
      };
  bridge::CommandList commands;
  // Only checks the cache and does not fetch, so it runs on a worker.
  commands.push_back({QStringLiteral("get_local_file_path"), RunsOn::Worker,
                      [store](const ArgReader& args) -> Invocation {
                        QString id = args.string("attachmentId");
                        QString name = args.string("fileName");
                        return [store, id, name](const CallContext&) {
                          return store->localFilePath(id, name);
                        };
                      }});
  // A download waits on the network, so it runs on the waiting pool and receives the call's stop
  // token.
  commands.push_back({QStringLiteral("download_file"), RunsOn::Waiting,
                      [store](const ArgReader& args) -> Invocation {
                        QString id = args.string("attachmentId");
                        QString name = args.string("fileName");
                        QString url = args.string("downloadUrl");
                        QString token = args.string("authToken");
                        return [store, id, name, url, token](const CallContext& context) {
                          return store->downloadFile(id, name, url, token, context.stop);
                        };
                      }});
  commands.push_back(
      {QStringLiteral("open_file"), RunsOn::Waiting, [store](const ArgReader& args) -> Invocation {
         QString path = args.string("path");
         return [store, path](const CallContext&) { return store->openFile(path); };
       }});
  commands.push_back({QStringLiteral("save_file_as"), RunsOn::Waiting,
                      [store, offWorker](const ArgReader& args) -> Invocation {
                        QString source = args.string("sourcePath");
                        QString name = args.string("defaultName");
                        return [store, offWorker, source, name](const CallContext& context) {
                          // The copy is handed from the waiting pool to the blocking runner. [&]
                          // refers to source, name and context, which stay alive because the
                          // outcome comes back before this invocation returns.
                          return offWorker(
                              [&] { return store->saveFileAs(source, name, context.stop); });
                        };
                      }});
  commands.push_back({QStringLiteral("save_text_to_downloads"), RunsOn::Waiting,
                      [store, offWorker](const ArgReader& args) -> Invocation {
                        QString content = args.string("content");
                        QString name = args.string("filename");
                        return [store, offWorker, content, name](const CallContext&) {
                          return offWorker(
                              [&] { return store->saveTextToDownloads(content, name); });
                        };
                      }});
  // A single existence check, so it runs on a worker.
  commands.push_back({QStringLiteral("check_plugin_cache"), RunsOn::Worker,
                      [store](const ArgReader& args) -> Invocation {
                        QString slug = args.string("slug");
                        QString version = args.string("version");
                        return [store, slug, version](const CallContext&) {
                          return store->checkPluginCache(slug, version);
                        };
                      }});
  commands.push_back({QStringLiteral("download_plugin"), RunsOn::Waiting,
                      [store](const ArgReader& args) -> Invocation {
                        QString slug = args.string("slug");
                        QString version = args.string("version");
                        QString url = args.string("bundleUrl");
                        return [store, slug, version, url](const CallContext& context) {
                          return store->downloadPlugin(slug, version, url, context.stop);
                        };
                      }});
  commands.push_back({QStringLiteral("remove_plugin_cache"), RunsOn::Waiting,
                      [store, offWorker](const ArgReader& args) -> Invocation {
                        QString slug = args.string("slug");
                        // version may be absent, in which case the whole slug folder is removed.
                        std::optional<QString> version = args.optionalString("version");
                        return [store, offWorker, slug, version](const CallContext&) {
                          return offWorker([&] { return store->removePluginCache(slug, version); });
                        };
                      }});
  return commands;
}

}  // namespace velmora::files
