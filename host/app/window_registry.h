#pragma once

#include "app/browser_window.h"
#include "app/tray.h"
#include "config/app_config.h"
#include "windows/window_commands.h"

#include <QHash>
#include <QPointer>

namespace velmora::app {

// Owns every application window by label. Window operations always run on the event loop;
// calls from workers are posted there and waited for.
class WindowRegistry : public windows::WindowService, public MainWindowHandle {
 public:
  WindowRegistry(const config::AppConfig& config, QWebEngineProfile* profile,
                 bridge::ResultStore& results);
  ~WindowRegistry() override;
  WindowRegistry(const WindowRegistry&) = delete;
  WindowRegistry& operator=(const WindowRegistry&) = delete;
  WindowRegistry(WindowRegistry&&) = delete;
  WindowRegistry& operator=(WindowRegistry&&) = delete;

  // Set once the command table exists (it needs this registry as its window service).
  void setDispatcher(const bridge::Dispatcher* dispatcher) { dispatcher_ = dispatcher; }
  // Set before the first window opens; it must outlive every window.
  void setPrintService(const PrintService* printing) { printing_ = printing; }

  // Main-thread only.
  BrowserWindow* createWindow(const windows::WindowSpec& spec, QString* error);
  BrowserWindow* find(const QString& label) const;

  // WindowService: any thread.
  std::optional<QString> openWindow(const windows::WindowSpec& spec) override;
  std::optional<QString> setWindowTitle(const QString& label, const QString& title) override;
  void bringMainWindowToFront() override;

  // MainWindowHandle: main thread.
  bool exists() const override;
  bool isVisible() const override;
  void show() override;
  void hide() override;
  void focus() override;

 private:
  const config::AppConfig& config_;
  QWebEngineProfile* profile_;
  bridge::ResultStore& results_;
  const bridge::Dispatcher* dispatcher_ = nullptr;
  const PrintService* printing_ = nullptr;
  QHash<QString, QPointer<BrowserWindow>> windows_;
};

}  // namespace velmora::app
