#pragma once

#include "config/identity.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QMenu;

namespace velmora::app {

// What the tray needs of the main window; looked up anew on every use.
class MainWindowHandle {
 public:
  MainWindowHandle() = default;
  virtual ~MainWindowHandle() = default;
  MainWindowHandle(const MainWindowHandle&) = delete;
  MainWindowHandle& operator=(const MainWindowHandle&) = delete;
  MainWindowHandle(MainWindowHandle&&) = delete;
  MainWindowHandle& operator=(MainWindowHandle&&) = delete;

  virtual bool exists() const = 0;
  virtual bool isVisible() const = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void focus() = 0;
};

enum class TrayClick { LeftRelease, Other };

// The tray's menu and icon handlers, free of any widget so they can be exercised directly.
class TrayController {
 public:
  TrayController(MainWindowHandle& mainWindow, std::function<void()> quit);

  void onMenuItem(const QString& id);
  void onIconEvent(TrayClick click);

 private:
  void showAndFocus();

  MainWindowHandle& mainWindow_;
  std::function<void()> quit_;
};

// "{product} — Enterprise Communication".
QString trayTooltip();

// The installed icon of the theme named after the application's identifier, else
// "icons/icon.png" relative to the working directory (runs from the source tree), else the icon
// built into the executable. Also the windows' icon.
QIcon loadTrayIcon(const QString& workingDirectoryIcon = QStringLiteral("icons/icon.png"),
                   const QString& themeName = QString::fromUtf8(config::identity::kIdentifier));

// The tray icon with its menu "Show {product}", "Hide Window", separator, "Quit {product}".
class Tray : public QObject {
  Q_OBJECT

 public:
  Tray(TrayController& controller, QObject* parent = nullptr);
  ~Tray() override;
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;
  Tray(Tray&&) = delete;
  Tray& operator=(Tray&&) = delete;

  QMenu* menu() const { return menu_.get(); }

 private:
  TrayController& controller_;
  std::unique_ptr<QMenu> menu_;
  QSystemTrayIcon* icon_;
};

}  // namespace velmora::app
