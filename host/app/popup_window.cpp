/*
 * Makes the windows that app pages open for themselves. A PopupPage lets its main frame show only
 * about:blank or the trusted origin, while subframes load freely. It sits in a margin-free
 * top-level widget that deletes itself on close, takes its title from the page and closes when the
 * page asks. The widget resizes to window.open sizes, kept between a minimum and the screen's
 * available size.
 */
#include "app/popup_window.h"

#include "app/print_service.h"

#include <QLoggingCategory>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <utility>

Q_LOGGING_CATEGORY(lcPopup, "velmora.popup")

namespace velmora::app {

namespace {
constexpr QSize kDefaultSize(400, 800);
constexpr QSize kSmallest(200, 150);
}  // namespace

PopupPage::PopupPage(QWebEngineProfile* profile, QUrl trustedOrigin, QObject* parent)
    : QWebEnginePage(profile, parent), trustedOrigin_(std::move(trustedOrigin)) {}

bool PopupPage::allowed(const QUrl& url, const QUrl& trustedOrigin) {
  // The whole URL string is compared, so "about:blank#x" goes through the origin check instead.
  if (url.toString() == QLatin1String("about:blank")) {
    return true;
  }
  return url.scheme() == trustedOrigin.scheme() && url.host() == trustedOrigin.host() &&
         url.port() == trustedOrigin.port();
}

bool PopupPage::acceptNavigationRequest(const QUrl& url, NavigationType /*type*/,
                                        bool isMainFrame) {
  // Subframe navigations are accepted without any check.
  if (!isMainFrame || allowed(url, trustedOrigin_)) {
    return true;
  }
  qCWarning(lcPopup, "refused to show %s in a popup", qPrintable(url.toDisplayString()));
  return false;
}

PopupWindow::PopupWindow(QWebEngineProfile* profile, const QUrl& trustedOrigin,
                         const PrintService* printing, QWidget* opener)
    : QWidget(opener, Qt::Window), view_(new QWebEngineView(this)) {
  // Deleting on close frees the window, its view and the page, whether the user or the page's
  // close request closed it.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* page = new PopupPage(profile, trustedOrigin, view_);
  view_->setPage(page);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  resize(kDefaultSize);

  if (printing != nullptr) {
    printing->attach(view_);
  }
  connect(page, &QWebEnginePage::windowCloseRequested, this, &QWidget::close);
  connect(page, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
  // window.open's width and height arrive as a geometry request; the window stays on screen.
  connect(page, &QWebEnginePage::geometryChangeRequested, this, [this](const QRect& wanted) {
    // The requested position is ignored. A 100x50 request becomes 200x150, and 3000x2000 on a
    // screen with 1920x1040 available becomes 1920x1040.
    QSize size = wanted.size().expandedTo(kSmallest);
    if (const QScreen* screen = this->screen()) {
      size = size.boundedTo(screen->availableSize());
    }
    resize(size);
  });
}

QWebEnginePage* PopupWindow::page() const { return view_->page(); }

}  // namespace velmora::app
