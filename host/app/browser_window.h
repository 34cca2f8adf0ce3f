#pragma once

#include "bridge/dispatcher.h"
#include "bridge/result_store.h"
#include "windows/window_commands.h"

#include <QMainWindow>
#include <QUrl>
#include <QWebEnginePage>

class QWebEngineProfile;
class QWebEngineView;
class QWebChannel;

namespace velmora::bridge {
class WebBridge;
}

namespace velmora::app {

class PrintService;

// The page of an app window: grants what the interface needs of the machine for its own
// origin only, and refuses everything else.
class AppPage : public QWebEnginePage {
  Q_OBJECT

 public:
  AppPage(QWebEngineProfile* profile, QUrl trustedOrigin, QObject* parent);
  bool isTrusted() const;
  // Where windows the page opens go: separate windows owned by `window`, printing through
  // `printing` (may be null).
  void setPopupOwner(QWidget* window, const PrintService* printing);

 protected:
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  void onPermissionRequested(const QUrl& origin, QWebEnginePage::Feature feature);

  QUrl trustedOrigin_;
  QWidget* popupOwner_ = nullptr;
  const PrintService* printing_ = nullptr;
};

// One application window: a web view with its own bridge. Closing it only hides it.
class BrowserWindow : public QMainWindow {
  Q_OBJECT

 public:
  BrowserWindow(const windows::WindowSpec& spec, const QUrl& page, const QUrl& trustedOrigin,
                QWebEngineProfile* profile, const bridge::Dispatcher& dispatcher,
                bridge::ResultStore& results, const PrintService* printing);

  const QString& label() const { return label_; }
  QWebEngineView* view() const { return view_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QString label_;
  QWebEngineView* view_;
  AppPage* page_;
  QWebChannel* channel_;
  bridge::WebBridge* bridge_;
};

}  // namespace velmora::app
