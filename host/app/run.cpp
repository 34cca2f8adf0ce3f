/*
 * Builds and runs the desktop host in a fixed order. The engine environment and URL schemes come
 * before the QApplication, then the one-instance check, the config built on the start-up thread,
 * the web profile with its scheme handlers and page script, the print and file services, the
 * window registry, the dispatcher and tray, the main window and finally the event loop. The
 * objects are locals in one try block, so their declaration order decides which outlive which.
 * After the loop, the workers get a grace period, and a stuck command makes the process exit at
 * once with the loop's status.
 */
#include "app/run.h"
#include "app/print_service.h"

#include "app/single_instance.h"
#include "app/startup_thread.h"
#include "app/tray.h"
#include "app/window_registry.h"
#include "bridge/command_table.h"
#include "bridge/dispatcher.h"
#include "config/app_config.h"
#include "config/host_settings.h"
#include "config/scheme_handlers.h"
#include "desktop/autostart.h"
#include "files/cache_paths.h"
#include "files/file_store.h"
#include "files/system_opener.h"
#include "opener/opener.h"
#include "runtime/runtime.h"
#include "runtime/runtime_executor.h"

#include <QApplication>
#include <QDir>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#ifndef VELMORA_UI_DEV_SERVER
// An empty dev-server address unless the build defines one.
#define VELMORA_UI_DEV_SERVER ""  // NOLINT(cppcoreguidelines-macro-usage)
#endif

namespace velmora {

namespace {

// How long quitting waits for running commands, which are asked to stop first; the process ends
// well within 2 s of "Quit Velmora".
constexpr std::chrono::milliseconds kStopGrace(1000);

// Status 101 is also the exit status runOnStartupThread uses for start-up failures.
[[noreturn]] void fatal(const char* context, const char* reason) {
  std::fprintf(stderr, "%s: %s\n", context, reason);
  std::exit(101);
}

// Called first in run(), before any web engine object exists; a value the user already set is left
// alone.
void prepareEngineEnvironment() {
  // Chromium refuses to run its sandbox as root; ordinary users keep it.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
}

}  // namespace

int run(int argc, char** argv, RunOptions options) {
  prepareEngineEnvironment();
  // Done before the QApplication is constructed, the only stage at which Qt accepts custom web URL
  // schemes.
  config::registerSchemes();

  QApplication application(argc, argv);
  const config::AppIdentity identity;
  QApplication::setApplicationName(identity.identifier);
  QApplication::setApplicationVersion(identity.version);
  QApplication::setQuitOnLastWindowClosed(false);  // closing a window only hides it
  // Ties the windows to the desktop entry of the same name (launcher, task bar grouping).
  QGuiApplication::setDesktopFileName(identity.identifier);

  // A second launch brings the running client forward instead of starting another one.
  app::WindowRegistry* activationTarget = nullptr;
  // The folder is the generic data location plus the identifier, for example
  // ~/.local/share/<identifier>; both the lock and the socket name derive from it.
  app::SingleInstance instance(
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' +
      identity.identifier);
  // The callback runs when a later launch asks. activationTarget stays null until the registry
  // exists and is cleared after the loop, so a request outside that span does nothing.
  switch (instance.claim([&activationTarget] {
    if (activationTarget != nullptr) {
      activationTarget->bringMainWindowToFront();
    }
  })) {
    case app::SingleInstance::Role::Primary:
      break;
    case app::SingleInstance::Role::HandedOff:
      std::fprintf(stderr, "velmora: already running; brought its window to the front\n");
      return 0;
    // Status 1 tells a running but silent instance apart from a clean hand-off, which returns 0.
    case app::SingleInstance::Role::NoAnswer:
      std::fprintf(stderr,
                   "velmora: another instance is running but does not answer; not "
                   "starting a second one\n");
      return 1;
  }

  std::optional<config::AppConfig> appConfig;
  // The calling thread blocks until the thread is joined, so appConfig is read only after the work
  // has filled it.
  app::runOnStartupThread([&appConfig] {
    QString pluginRoot = files::pluginCacheRoot();
    QDir().mkpath(pluginRoot);
    appConfig = config::buildAppConfig(config::embeddedAssetTable(), std::move(pluginRoot),
                                       QUrl(QStringLiteral(VELMORA_UI_DEV_SERVER)));
  });

  try {
    // Declared first among these locals, so the runtime is destroyed after every window and
    // command that may hand work to it.
    runtime::Runtime workers;
    runtime::RuntimeExecutor executor(workers);
    bridge::ResultStore& results = bridge::ResultStore::shared();

    // The profile is parented to the application, so Qt deletes it with the application and not at
    // the end of this block; the scheme handlers are parented to the profile.
    auto* profile = new QWebEngineProfile(QStringLiteral("velmora"), &application);
    profile->installUrlSchemeHandler(
        config::kAppScheme, new config::AppSchemeHandler(appConfig->assets, results, profile));
    profile->installUrlSchemeHandler(
        config::kPluginScheme, new config::PluginSchemeHandler(appConfig->pluginCacheDir, profile));

    const config::HostSettings settings = config::loadHostSettings();
    if (settings.problem) {
      std::fprintf(stderr, "velmora: %s\n", qPrintable(*settings.problem));
    }
    // A screen-capture setting left unset is filled from the Qt platform name, such as xcb or
    // wayland.
    config::PageSettings pageSettings = settings.page;
    if (!pageSettings.screenCapture) {
      pageSettings.screenCapture = config::defaultScreenCapture(QApplication::platformName());
    }
    // The script is injected at document creation, in the main world of top-level frames only, so
    // page code sees the configuration before its own scripts run. Nothing is injected when the
    // generated script is empty.
    if (const QString script = config::pageConfigScript(pageSettings); !script.isEmpty()) {
      QWebEngineScript pageConfig;
      pageConfig.setName(QStringLiteral("velmora-page-config"));
      pageConfig.setInjectionPoint(QWebEngineScript::DocumentCreation);
      pageConfig.setWorldId(QWebEngineScript::MainWorld);
      pageConfig.setRunsOnSubFrames(false);
      pageConfig.setSourceCode(script);
      profile->scripts()->insert(pageConfig);
    }
    opener::ProcessOpener systemOpener(settings.openerProgram);
    files::WaitingOpener fileOpener(settings.openerProgram, files::kOpenerWaitLimit,
                                    workers.stopToken());
    // Declared before the windows, so it outlives every page that prints.
    const files::FileStore printedFiles(files::FileLocations::system(), fileOpener);
    // Three hooks: whether any printer is installed; saving PDF bytes to Downloads, which returns
    // the saved path, or nullopt with the problem filled in; and opening the saved file, whose
    // failures are only logged.
    const app::PrintService printing(app::PrintService::Hooks{
        [] { return !QPrinterInfo::availablePrinterNames().isEmpty(); },
        [&printedFiles](const QByteArray& pdf, const QString& name,
                        QString* problem) -> std::optional<QString> {
          const bridge::CommandOutcome saved = printedFiles.saveBytesToDownloads(pdf, name);
          if (!saved.ok()) {
            *problem = saved.error();
            return std::nullopt;
          }
          return saved.value().toString();
        },
        [&systemOpener](const QString& path) {
          if (auto problem = systemOpener.open(path)) {
            std::fprintf(stderr, "velmora: could not open %s: %s\n", qPrintable(path),
                         qPrintable(*problem));
          }
        }});

    // The registry is the window factory, the tray's main-window handle and the activation target;
    // createWindow refuses to work until the dispatcher pointer is set below.
    app::WindowRegistry registry(*appConfig, profile, results);
    registry.setPrintService(&printing);
    activationTarget = &registry;
    // Blocking command work is handed to the worker runtime through this callback.
    bridge::HostServices services{registry, systemOpener, &settings, &fileOpener,
                                  [&workers](const std::function<bridge::CommandOutcome()>& work) {
                                    return workers.blocking(work);
                                  }};
    // Table order: the host's commands, then the autostart commands, then the extra commands from
    // options.
    bridge::CommandList commands = bridge::hostCommands(services);
    const desktop::Autostart autostart(desktop::defaultAutostartFolder(),
                                       QCoreApplication::applicationFilePath());
    for (auto& command : desktop::autostartCommands(autostart)) {
      commands.push_back(std::move(command));
    }
    for (auto& extra : options.extraCommands) {
      commands.push_back(std::move(extra));
    }
    const bridge::Dispatcher dispatcher(std::move(commands), executor);
    registry.setDispatcher(&dispatcher);

    QApplication::setWindowIcon(app::loadTrayIcon());
    // Quitting from the tray ends the event loop with status 0, and the shutdown steps below then
    // run.
    app::TrayController trayController(registry, [] { QApplication::exit(0); });
    app::Tray tray(trayController);
    // Only a warning; start-up goes on either way.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
      std::fprintf(stderr,
                   "velmora: this desktop has no system tray; closing the main window quits\n");
    }

    const auto& main = appConfig->mainWindow;
    QString error;
    // A main window that cannot be created ends the process with status 101.
    if (registry.createWindow({main.label, main.title, main.page, main.size, main.minimumSize},
                              &error) == nullptr) {
      fatal("error while running application", qPrintable(error));
    }

    const int status = QApplication::exec();
    // Once the loop is over, an activation callback no longer reaches the registry.
    activationTarget = nullptr;
    runtime::markEventLoopFinished();
    // shutdown returns false when a command is still running after the 1000 ms grace period.
    if (!workers.shutdown(kStopGrace)) {
      // A command is stuck beyond its stop request (a hung file system, say). Everything above
      // is still in use by it, so end here, without running a destructor under it.
      std::fprintf(stderr, "velmora: a command did not stop in time; exiting without clean-up\n");
      std::fflush(nullptr);
      // _Exit skips destructors and atexit handlers, so stdio is flushed by hand just before it.
      std::_Exit(status);
    }
    return status;
  } catch (const std::exception& failure) {
    // Any exception during setup or teardown ends the process with status 101.
    fatal("error while running application", failure.what());
  }
}

}  // namespace velmora
