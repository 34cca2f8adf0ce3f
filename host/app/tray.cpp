/*
 * TrayController decides what menu items and icon clicks do against an abstract main-window
 * handle. Tray builds the QSystemTrayIcon and its menu and forwards Qt signals into the
 * controller. loadTrayIcon takes the icon from the theme, then from a file in the working
 * directory, then from the compiled-in resource.
 */
#include "app/tray.h"

#include "app/resources.h"

#include <QAction>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>

namespace velmora::app {

TrayController::TrayController(MainWindowHandle& mainWindow, std::function<void()> quit)
    : mainWindow_(mainWindow), quit_(std::move(quit)) {}

void TrayController::showAndFocus() {
  mainWindow_.show();
  mainWindow_.focus();
}

void TrayController::onMenuItem(const QString& id) {
  // Quit is checked first, so it works even when no main window exists; unknown ids are ignored.
  if (id == QLatin1String("quit")) {
    quit_();
    return;
  }
  if (!mainWindow_.exists()) {
    return;
  }
  if (id == QLatin1String("show")) {
    showAndFocus();
  } else if (id == QLatin1String("hide")) {
    mainWindow_.hide();
  }
}

void TrayController::onIconEvent(TrayClick click) {
  // Only a completed left click acts, toggling the window: a visible window is hidden, a hidden
  // one is shown and focused.
  if (click != TrayClick::LeftRelease || !mainWindow_.exists()) {
    return;
  }
  if (mainWindow_.isVisible()) {
    mainWindow_.hide();
  } else {
    showAndFocus();
  }
}

QString trayTooltip() {
  return QString::fromUtf8(config::identity::kProductName) +
         QStringLiteral(" — Enterprise Communication");
}

QIcon loadTrayIcon(const QString& workingDirectoryIcon, const QString& themeName) {
  if (QIcon themed = QIcon::fromTheme(themeName); !themed.isNull()) {
    return themed;
  }
  QImageReader reader(workingDirectoryIcon);
  const QImage image = reader.read();
  if (!image.isNull()) {
    return QIcon(QPixmap::fromImage(image));
  }
  // The resources must be registered before the resource path can load.
  ensureResources();
  return QIcon(QStringLiteral(":/velmora/icons/32x32.png"));
}

Tray::Tray(TrayController& controller, QObject* parent)
    : QObject(parent),
      controller_(controller),
      menu_(std::make_unique<QMenu>()),
      icon_(new QSystemTrayIcon(this)) {
  const auto addItem = [this](const QString& id, const QString& text) {
    QAction* action = menu_->addAction(text);
    action->setObjectName(id);
    // Each action carries its id as its object name and passes that id to the controller when
    // triggered.
    connect(action, &QAction::triggered, this, [this, id] { controller_.onMenuItem(id); });
  };
  const QString product = QString::fromUtf8(config::identity::kProductName);
  addItem(QStringLiteral("show"), QStringLiteral("Show ") + product);
  addItem(QStringLiteral("hide"), QStringLiteral("Hide Window"));
  menu_->addSeparator();
  addItem(QStringLiteral("quit"), QStringLiteral("Quit ") + product);

  icon_->setIcon(loadTrayIcon());
  icon_->setToolTip(trayTooltip());
  icon_->setContextMenu(menu_.get());
  // Qt reports a completed left click as Trigger; everything else is ignored by the controller.
  connect(icon_, &QSystemTrayIcon::activated, this,
          [this](QSystemTrayIcon::ActivationReason reason) {
            controller_.onIconEvent(reason == QSystemTrayIcon::Trigger ? TrayClick::LeftRelease
                                                                       : TrayClick::Other);
          });
  icon_->show();
}

Tray::~Tray() = default;

}  // namespace velmora::app
