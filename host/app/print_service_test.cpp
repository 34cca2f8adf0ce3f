/*
 * Table-driven tests of the two static helpers of PrintService: turning a CSS page size plus a
 * measured content height into a zero-margin page layout, and turning a page title into a PDF file
 * name. Each case checks the page's millimetre size to within 0.1 mm.
 */
#include "app/print_service.h"

#include <gtest/gtest.h>

#include <QMarginsF>
#include <QPageSize>
#include <QSizeF>

namespace velmora::app {
namespace {

TEST(PrintLayout, FollowsThePagesOwnSizeWithAutoAsTheContentHeight) {
  struct Case {
    const char* size;
    double contentPx;
    double widthMm;
    double heightMm;
  };
  for (const Case& c : {
           // 960 px of content gives 254 mm, which is 10 in, so "auto" takes 96 px per inch: 96 px
           // gives 25.4 mm. Surplus spaces are accepted, and one length makes a square page.
           Case{"80mm auto", 960, 80, 254}, Case{"80mm   auto ", 96, 80, 25.4},
           Case{"8cm 20cm", 0, 80, 200}, Case{"3in 2in", 0, 76.2, 50.8}, Case{"100mm", 0, 100, 100},
           Case{"80mm auto", 1, 80, 10},      // never thinner than a strip
           Case{"80mm auto", 1e9, 80, 5000},  // nor endless
       }) {
    const auto layout = PrintService::layoutForCssSize(QString::fromUtf8(c.size), c.contentPx);
    ASSERT_TRUE(layout.has_value()) << c.size;
    const QSizeF mm = layout->pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), c.widthMm, 0.1) << c.size;
    EXPECT_NEAR(mm.height(), c.heightMm, 0.1) << c.size;
    EXPECT_EQ(layout->margins(), QMarginsF()) << c.size;
  }
  // Named sizes, keywords, a lone auto, percentages, three lengths and negative lengths give no
  // layout rather than a guessed one.
  for (const char* size :
       {"", "A4", "letter landscape", "auto", "80% auto", "1mm 2mm 3mm", "-80mm"}) {
    EXPECT_FALSE(PrintService::layoutForCssSize(QString::fromUtf8(size), 500).has_value()) << size;
  }
}

TEST(PrintLayout, NamesThePdfAfterThePageTitleSafely) {
  EXPECT_EQ(PrintService::pdfName(QStringLiteral("Receipt 0042")),
            QStringLiteral("Receipt 0042.pdf"));
  // A title that climbs folders falls back to the default name, while slashes and line breaks
  // become underscores. A 300-character title is cut to 84 characters, extension included.
  EXPECT_EQ(PrintService::pdfName(QStringLiteral("../../etc/passwd")),
            QStringLiteral("Velmora.pdf"));
  EXPECT_EQ(PrintService::pdfName(QStringLiteral("a/b\nc")), QStringLiteral("a_b_c.pdf"));
  EXPECT_EQ(PrintService::pdfName(QString()), QStringLiteral("Velmora.pdf"));
  EXPECT_EQ(PrintService::pdfName(QString(300, u'x')).size(), 84);
}

}  // namespace
}  // namespace velmora::app
