#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <optional>

class QWebEngineView;
class QWidget;

namespace velmora::app {

// What a window does when its page asks to print (window.print()): the system print dialog when
// a printer is set up, otherwise the page saved as a PDF into Downloads with a notice saying so.
// The page's own page size (a receipt's 80 mm roll, say) is kept either way.
class PrintService {
 public:
  struct Hooks {
    // Whether the system knows at least one printer.
    std::function<bool()> printerAvailable;
    // Stores the PDF under the wanted name in Downloads; the path it was saved as, or the reason
    // it could not be.
    std::function<std::optional<QString>(const QByteArray& pdf, const QString& name,
                                         QString* problem)>
        savePdf;
    // Opens a saved file with the desktop's handler.
    std::function<void(const QString& path)> openFile;
  };

  explicit PrintService(Hooks hooks);

  // Answers the view's print requests from now on, for as long as the view lives.
  void attach(QWebEngineView* view) const;

  // The file name a page with this title is saved under ("Velmora" for an untitled page).
  static QString pdfName(const QString& title);
  // The layout a PDF is made with when the page states no size of its own.
  static QPageLayout fallbackLayout();
  // The layout for a page's CSS page size (`size` of its @page rule, such as "80mm auto"), with
  // "auto" taken as the height of the content (in CSS pixels); nothing for sizes given by name
  // or not understood, which print on the fallback layout.
  static std::optional<QPageLayout> layoutForCssSize(const QString& size, double contentHeightPx);

 private:
  void print(QWebEngineView* view) const;
  void printWith(QWebEngineView* view, const std::optional<QPageLayout>& layout,
                 const QByteArray& fallbackPdf) const;
  void saveAsPdf(QWebEngineView* view, const QPageLayout& layout) const;
  void savePdf(QWidget* window, const QByteArray& pdf, const QString& name) const;
  void notifySaved(QWidget* window, const QString& path) const;
  static void notifyFailed(QWidget* window, const QString& problem);

  Hooks hooks_;
};

}  // namespace velmora::app
