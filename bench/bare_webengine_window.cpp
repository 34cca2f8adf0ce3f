// The floor the host's start-up and memory are compared against: one Qt WebEngine window
// loading an empty page, nothing else.
#include <QApplication>
#include <QLoggingCategory>
#include <QWebEngineView>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWindow, "velmora.window")

int main(int argc, char** argv) {
  if (geteuid() == 0) {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  }
  QApplication application(argc, argv);
  QWebEngineView view;
  QObject::connect(&view, &QWebEngineView::loadFinished,
                   [](bool ok) { qCDebug(lcWindow, "page loaded main %s", ok ? "ok" : "failed"); });
  view.resize(1200, 800);
  view.setHtml(QStringLiteral("<!doctype html><html><body></body></html>"));
  view.show();
  return QApplication::exec();
}
