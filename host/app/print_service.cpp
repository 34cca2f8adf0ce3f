#include "app/print_service.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QMarginsF>
#include <QMessageBox>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcPrint, "velmora.print")

namespace velmora::app {

namespace {
constexpr int kLongestTitle = 80;
constexpr double kMmPerInch = 25.4;
constexpr double kCssPixelsPerInch = 96;
constexpr double kPointsPerInch = 72;
// Neither side of a page may be smaller than this or larger than 5 m (a runaway content height).
constexpr double kSmallestSideMm = 10;
constexpr double kLargestSideMm = 5000;

// The page's @page size, read from its style elements, and its content height. The engine's
// style objects do not tell a page rule's size, so the text is read instead; a printable page
// states its size in a style element of its own.
constexpr char kPageSizeScript[] = R"((() => {
  let size = '';
  for (const style of document.querySelectorAll('style')) {
    const text = (style.textContent || '').replace(/\/\*[\s\S]*?\*\//g, '');
    for (const rule of text.matchAll(/@page[^{]*\{([^}]*)\}/g)) {
      const stated = /(?:^|[;\s])size\s*:\s*([^;!]+)/.exec(rule[1]);
      if (stated) size = stated[1].trim();
    }
  }
  // The content's own height (not the window's), with the body's margins and a little slack so
  // rounding never pushes the last line onto a second page.
  const body = document.body;
  let height = document.documentElement.scrollHeight;
  if (body) {
    const style = getComputedStyle(body);
    height = body.getBoundingClientRect().height + parseFloat(style.marginTop) +
      parseFloat(style.marginBottom) + 8;
  }
  return { size, height };
})())";

// One CSS length in millimetres; nothing for anything else (keywords, percentages).
std::optional<double> cssLengthMm(const QString& token) {
  static const QRegularExpression length(QStringLiteral("^(\\d+(?:\\.\\d+)?)(mm|cm|in|pt|px)$"));
  const QRegularExpressionMatch match = length.match(token);
  if (!match.hasMatch()) {
    return std::nullopt;
  }
  const double value = match.captured(1).toDouble();
  const QString unit = match.captured(2);
  if (unit == QLatin1String("mm")) {
    return value;
  }
  if (unit == QLatin1String("cm")) {
    return value * 10;
  }
  if (unit == QLatin1String("in")) {
    return value * kMmPerInch;
  }
  if (unit == QLatin1String("pt")) {
    return value * kMmPerInch / kPointsPerInch;
  }
  return value * kMmPerInch / kCssPixelsPerInch;
}
}  // namespace

PrintService::PrintService(Hooks hooks) : hooks_(std::move(hooks)) {}

void PrintService::attach(QWebEngineView* view) const {
  QObject::connect(view, &QWebEngineView::printRequested, view, [this, view] { print(view); });
}

QString PrintService::pdfName(const QString& title) {
  // Path separators and control characters would make another path or a broken name.
  static const QRegularExpression unsafe(QStringLiteral("[/\\\\\\x00-\\x1f\\x7f]"));
  QString name = title;
  name.replace(unsafe, QStringLiteral("_"));
  name = name.simplified().left(kLongestTitle).trimmed();
  if (name.isEmpty() || name.startsWith(u'.')) {
    name = QStringLiteral("Velmora");
  }
  return name + QStringLiteral(".pdf");
}

QPageLayout PrintService::fallbackLayout() {
  return {QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter};
}

std::optional<QPageLayout> PrintService::layoutForCssSize(const QString& size,
                                                          double contentHeightPx) {
  const QStringList tokens = size.simplified().split(u' ', Qt::SkipEmptyParts);
  if (tokens.isEmpty() || tokens.size() > 2) {
    return std::nullopt;
  }
  const std::optional<double> width = cssLengthMm(tokens.at(0));
  std::optional<double> height = width;
  if (tokens.size() == 2) {
    height = tokens.at(1) == QLatin1String("auto")
                 ? std::optional<double>(contentHeightPx * kMmPerInch / kCssPixelsPerInch)
                 : cssLengthMm(tokens.at(1));
  }
  if (!width || !height) {
    return std::nullopt;
  }
  const auto side = [](double mm) { return std::clamp(mm, kSmallestSideMm, kLargestSideMm); };
  const QSizeF pageMm(side(*width), side(*height));
  // The page's orientation is in its size already; a "landscape" page would be turned twice.
  return QPageLayout(QPageSize(pageMm, QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF(),
                     QPageLayout::Millimeter);
}

void PrintService::print(QWebEngineView* view) const {
  qCDebug(lcPrint, "print requested");
  // The page's script waits in window.print() until a print job of the page ends, and so would
  // any script run on the page before then. So the page is first printed on the fallback size,
  // which ends that wait; then it is asked for its own size and, when it states one, printed
  // again on it.
  const QPointer<QWebEngineView> guarded(view);
  view->page()->printToPdf(
      [this, guarded](const QByteArray& firstPdf) {
        if (!guarded) {
          return;
        }
        guarded->page()->runJavaScript(
            QString::fromLatin1(kPageSizeScript),
            [this, guarded, firstPdf](const QVariant& answer) {
              if (!guarded) {
                return;
              }
              const QVariantMap page = answer.toMap();
              const QString size = page.value(QStringLiteral("size")).toString();
              const double height = page.value(QStringLiteral("height")).toDouble();
              const std::optional<QPageLayout> layout = layoutForCssSize(size, height);
              qCDebug(lcPrint, "page size \"%s\", content height %g px: %s", qPrintable(size),
                      height, layout ? "printed on that size" : "printed on the fallback size");
              printWith(guarded, layout, firstPdf);
            });
      },
      fallbackLayout());
}

void PrintService::printWith(QWebEngineView* view, const std::optional<QPageLayout>& layout,
                             const QByteArray& fallbackPdf) const {
  if (!hooks_.printerAvailable || !hooks_.printerAvailable()) {
    if (layout) {
      saveAsPdf(view, *layout);
    } else {
      savePdf(view->window(), fallbackPdf, pdfName(view->title()));
    }
    return;
  }
  // The printer must outlive the asynchronous print job; the view's printFinished ends it.
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  if (layout) {
    printer->setPageLayout(*layout);
  }
  auto* dialog = new QPrintDialog(printer.get(), view->window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(dialog, &QDialog::accepted, view, [view, printer] {
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(view, &QWebEngineView::printFinished, view,
                                   [printer, connection](bool ok) {
                                     if (!ok) {
                                       qCWarning(lcPrint, "printing failed");
                                     }
                                     QObject::disconnect(*connection);
                                   });
    view->print(printer.get());
  });
  dialog->open();
}

void PrintService::saveAsPdf(QWebEngineView* view, const QPageLayout& layout) const {
  const QPointer<QWebEngineView> guarded(view);
  const QString name = pdfName(view->title());
  view->page()->printToPdf(
      [this, guarded, name](const QByteArray& pdf) {
        savePdf(guarded ? guarded->window() : nullptr, pdf, name);
      },
      layout);
}

void PrintService::savePdf(QWidget* window, const QByteArray& pdf, const QString& name) const {
  if (pdf.isEmpty()) {
    notifyFailed(window, QStringLiteral("The page could not be turned into a PDF."));
    return;
  }
  QString problem;
  const std::optional<QString> path = hooks_.savePdf(pdf, name, &problem);
  if (!path) {
    notifyFailed(window, problem);
    return;
  }
  qCInfo(lcPrint, "no printer; saved %s", qPrintable(*path));
  notifySaved(window, *path);
}

void PrintService::notifySaved(QWidget* window, const QString& path) const {
  auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Saved as PDF"),
                              QStringLiteral("No printer is set up on this computer, so the page "
                                             "was saved as a PDF in your Downloads folder."),
                              QMessageBox::Close, window);
  box->setInformativeText(QFileInfo(path).fileName());
  box->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* open = box->addButton(QStringLiteral("Open PDF"), QMessageBox::AcceptRole);
  QObject::connect(open, &QPushButton::clicked, box, [this, path] {
    if (hooks_.openFile) {
      hooks_.openFile(path);
    }
  });
  box->setWindowModality(Qt::NonModal);
  box->show();
}

void PrintService::notifyFailed(QWidget* window, const QString& problem) {
  auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Printing failed"),
                              QStringLiteral("No printer is set up, and saving the page as a PDF "
                                             "failed."),
                              QMessageBox::Close, window);
  box->setInformativeText(problem);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::NonModal);
  box->show();
}

}  // namespace velmora::app
