/*
 * Builds an app window around a web page that grants camera, microphone, screen and location
 * requests only to the app's own origin, and opens popups only for pages on that origin. The
 * BrowserWindow constructor wires page, view, web channel and bridge together. A script holding
 * the window's label is injected at document creation, the channel exposes the bridge as
 * "velmora", and each load start resets the bridge. Closing a window hides it, except the main
 * window without a tray, which ends the application.
 */
#include "app/browser_window.h"

#include "app/popup_window.h"
#include "app/print_service.h"
#include "app/resources.h"
#include "bridge/web_bridge.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSystemTrayIcon>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcWindow, "velmora.window")

namespace velmora::app {

namespace {

QString readResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    // qFatal ends the process, so a missing resource never turns into an empty script.
    qFatal("missing built-in resource %s", qPrintable(path));
  }
  return QString::fromUtf8(file.readAll());
}

// qwebchannel.js plus the bridge bootstrap, with this window's label filled in.
QString bridgeScriptSource(const QString& label) {
  ensureResources();
  // Both resources are read once per process through function statics; only the label substitution
  // differs per window.
  static const QString channel = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  static const QString bootstrap = readResource(QStringLiteral(":/velmora/page_bridge.js"));
  // Every occurrence of the placeholder is replaced with the bridge's JSON encoding of the label.
  const QByteArray labelJson = bridge::encodeJsonValue(label);
  QString source = bootstrap;
  source.replace(QStringLiteral("__VELMORA_WINDOW_LABEL__"), QString::fromUtf8(labelJson));
  return channel + QLatin1Char('\n') + source;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
  return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

}  // namespace

AppPage::AppPage(QWebEngineProfile* profile, QUrl trustedOrigin, QObject* parent)
    : QWebEnginePage(profile, parent), trustedOrigin_(std::move(trustedOrigin)) {
  connect(this, &QWebEnginePage::featurePermissionRequested, this, &AppPage::onPermissionRequested);
  // Desktop capture is asked for like any other media (and granted to the app's own origin only,
  // below); without this switch the engine refuses it before asking.
  settings()->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
}

// Trust follows the page's current URL, so it changes as the page navigates; the bridge is handed
// a lambda that asks this at each call.
bool AppPage::isTrusted() const { return sameOrigin(url(), trustedOrigin_); }

void AppPage::setPopupOwner(QWidget* window, const PrintService* printing) {
  popupOwner_ = window;
  printing_ = printing;
}

QWebEnginePage* AppPage::createWindow(WebWindowType type) {
  // Only the app's own pages open windows; a dialog-like popup (a printable receipt, say) and a
  // new tab alike become a window of their own.
  if (popupOwner_ == nullptr || !isTrusted()) {
    qCWarning(lcWindow, "refused a window opened by %s (type %d)",
              qPrintable(url().toDisplayString()), static_cast<int>(type));
    // Returning null makes the engine open nothing for the request.
    return nullptr;
  }
  // The popup is a child of the owner window, so it is deleted when that window is.
  auto* popup = new PopupWindow(profile(), trustedOrigin_, printing_, popupOwner_);
  popup->show();
  return popup->page();
}

void AppPage::onPermissionRequested(const QUrl& origin, QWebEnginePage::Feature feature) {
  const bool mediaFeature = feature == MediaAudioCapture || feature == MediaVideoCapture ||
                            feature == MediaAudioVideoCapture || feature == DesktopVideoCapture ||
                            feature == DesktopAudioVideoCapture || feature == Geolocation;
  // Features outside the list are always denied, and so are listed features asked for by any other
  // origin.
  const bool grant = mediaFeature && sameOrigin(origin, trustedOrigin_);
  setFeaturePermission(origin, feature, grant ? PermissionGrantedByUser : PermissionDeniedByUser);
}

BrowserWindow::BrowserWindow(const windows::WindowSpec& spec, const QUrl& page,
                             const QUrl& trustedOrigin, QWebEngineProfile* profile,
                             const bridge::Dispatcher& dispatcher, bridge::ResultStore& results,
                             const PrintService* printing)
    : label_(spec.label),
      view_(new QWebEngineView(this)),
      page_(new AppPage(profile, trustedOrigin, view_)),
      channel_(new QWebChannel(page_)),
      bridge_(new bridge::WebBridge(
          dispatcher, results, spec.label, [this] { return page_->isTrusted(); }, page_)) {
  setObjectName(spec.label);
  setWindowTitle(spec.title);
  resize(spec.size);
  setMinimumSize(spec.minimumSize);

  QWebEngineScript script;
  script.setName(QStringLiteral("velmora-bridge"));
  // Injecting at document creation, into the main world and main frame only, gives the page's own
  // scripts the bridge before they run, and keeps it out of iframes.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(bridgeScriptSource(spec.label));
  page_->scripts().insert(script);

  channel_->registerObject(QStringLiteral("velmora"), bridge_);
  // The channel lives in the same world as the injected script, so that script can reach the
  // "velmora" object.
  page_->setWebChannel(channel_, QWebEngineScript::MainWorld);

  connect(page_, &QWebEnginePage::loadStarted, bridge_, &bridge::WebBridge::resetForNewDocument);
  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    qCDebug(lcWindow, "page loaded %s %s", qPrintable(label_), ok ? "ok" : "failed");
  });
  connect(page_, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
            qCWarning(lcWindow, "the page of %s ended (status %d, exit code %d)",
                      qPrintable(label_), static_cast<int>(status), code);
          });

  view_->setPage(page_);
  // Popups opened from this page get this window as their parent and the same print service.
  page_->setPopupOwner(this, printing);
  // With no print service, print requests from this view are not connected to anything.
  if (printing != nullptr) {
    printing->attach(view_);
  }
  setCentralWidget(view_);
  view_->setUrl(page);
}

void BrowserWindow::closeEvent(QCloseEvent* event) {
  // The close is always ignored, so the user never destroys a window; it is hidden and can be
  // shown again.
  event->ignore();
  // A hidden main window comes back through the tray. Without a tray there would be no way
  // back, so closing it quits instead.
  if (label_ == QLatin1String(windows::kMainWindowLabel) &&
      !QSystemTrayIcon::isSystemTrayAvailable()) {
    QCoreApplication::exit(0);
    return;
  }
  hide();
}

}  // namespace velmora::app
