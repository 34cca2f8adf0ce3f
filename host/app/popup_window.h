#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

namespace velmora::app {

class PrintService;

// The page of a window the interface opened itself (window.open), such as a printable receipt.
// It has no command bridge, and stays on the blank page it was written into or on the app's own
// origin: any other address is refused.
class PopupPage : public QWebEnginePage {
  Q_OBJECT

 public:
  PopupPage(QWebEngineProfile* profile, QUrl trustedOrigin, QObject* parent);

  // Whether a popup may show this address.
  static bool allowed(const QUrl& url, const QUrl& trustedOrigin);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

 private:
  QUrl trustedOrigin_;
};

// A separate top-level window for a popup; it lives until its page or the user closes it, or
// until the window that opened it goes.
class PopupWindow : public QWidget {
  Q_OBJECT

 public:
  PopupWindow(QWebEngineProfile* profile, const QUrl& trustedOrigin, const PrintService* printing,
              QWidget* opener);

  QWebEnginePage* page() const;

 private:
  QWebEngineView* view_;
};

}  // namespace velmora::app
