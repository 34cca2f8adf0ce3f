/*
 * Owns the browser windows by label. createWindow, find and the main-window handle methods used by
 * the tray work on the GUI thread. openWindow, setWindowTitle and bringMainWindowToFront pass
 * their work to the main thread through runtime::runOnMainThread. Windows are created only once a
 * dispatcher is set, and the main-window methods do nothing when no window has the main label.
 */
#include "app/window_registry.h"

#include "runtime/runtime.h"

#include <QApplication>

namespace velmora::app {

namespace {
// Returned when runOnMainThread reports that it did not run the work.
const QString kShuttingDown = QStringLiteral("the application is shutting down");
}

WindowRegistry::WindowRegistry(const config::AppConfig& config, QWebEngineProfile* profile,
                               bridge::ResultStore& results)
    : config_(config), profile_(profile), results_(results) {}

WindowRegistry::~WindowRegistry() {
  // Deletes each window the registry created; a null entry is harmless to delete.
  for (const auto& window : std::as_const(windows_)) {
    delete window.data();
  }
}

BrowserWindow* WindowRegistry::createWindow(const windows::WindowSpec& spec, QString* error) {
  // Labels are unique: a second window with the same label is refused, with a message naming the
  // label.
  if (windows_.contains(spec.label)) {
    *error = QStringLiteral("a window with label `%1` already exists").arg(spec.label);
    return nullptr;
  }
  if (dispatcher_ == nullptr) {
    *error = QStringLiteral("the command bridge is not ready");
    return nullptr;
  }
  // Each window gets its page URL, the URL for an empty page name, and the shared profile,
  // dispatcher, result store and print service.
  auto* window = new BrowserWindow(spec, config::pageUrl(config_, spec.page),
                                   config::pageUrl(config_, QString()), profile_, *dispatcher_,
                                   results_, printing_);
  windows_.insert(spec.label, window);
  window->show();
  return window;
}

BrowserWindow* WindowRegistry::find(const QString& label) const {
  // An unknown label gives null.
  return windows_.value(label).data();
}

std::optional<QString> WindowRegistry::openWindow(const windows::WindowSpec& spec) {
  std::optional<QString> failure;
  // A false result means the work did not run, and the shutdown message is returned instead.
  const bool ran = runtime::runOnMainThread([&] {
    QString error;
    if (createWindow(spec, &error) == nullptr) {
      failure = error;
    }
  });
  if (!ran) {
    return kShuttingDown;
  }
  return failure;
}

std::optional<QString> WindowRegistry::setWindowTitle(const QString& label, const QString& title) {
  std::optional<QString> failure;
  const bool ran = runtime::runOnMainThread([&] {
    BrowserWindow* window = find(label);
    if (window == nullptr) {
      failure = QStringLiteral("window `%1` not found").arg(label);
      return;
    }
    window->setWindowTitle(title);
  });
  if (!ran) {
    return kShuttingDown;
  }
  return failure;
}

void WindowRegistry::bringMainWindowToFront() {
  // The result is ignored, so during shutdown the request is dropped.
  runtime::runOnMainThread([this] {
    BrowserWindow* window = find(config_.mainWindow.label);
    if (window == nullptr) {
      return;
    }
    window->show();
    // Clears only the minimised flag, keeping maximised or full-screen states.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    QApplication::alert(window, 0);  // 0: keep asking until the user comes to the window
  });
}

// This and the four methods below make up the tray's main-window handle. They look up whichever
// window has the main label at the moment of the call.
bool WindowRegistry::exists() const { return find(config_.mainWindow.label) != nullptr; }

bool WindowRegistry::isVisible() const {
  const BrowserWindow* window = find(config_.mainWindow.label);
  return window != nullptr && window->isVisible();
}

void WindowRegistry::show() {
  if (BrowserWindow* window = find(config_.mainWindow.label)) {
    window->show();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  }
}

void WindowRegistry::hide() {
  if (BrowserWindow* window = find(config_.mainWindow.label)) {
    window->hide();
  }
}

void WindowRegistry::focus() {
  if (BrowserWindow* window = find(config_.mainWindow.label)) {
    window->raise();
    window->activateWindow();
  }
}

}  // namespace velmora::app
