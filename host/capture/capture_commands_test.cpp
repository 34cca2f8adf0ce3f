#include "capture/capture_commands.h"

#include "bridge/test_support.h"
#include "files/test_http_server.h"
#include "files/test_tools.h"

#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <X11/Xlib.h>

#include <QFile>
#include <QJsonArray>

#include <cstdlib>
#include <future>
#include <vector>

namespace velmora::capture {
namespace {

using bridge::Dispatcher;
using bridge::testing::call;
using bridge::testing::InlineExecutor;
using velmora::testing::ScopedApplication;
using velmora::testing::StandInTools;

QByteArray report(const char* resolution) {
  return QByteArray(R"({"SPDisplaysDataType":[{"spdisplays_ndrvs":[{"_spdisplays_resolution":")") +
         resolution + R"("}]}]})";
}

TEST(DisplayReport, ReadsTheFirstResolutionOrFallsBackTo1080p) {
  const QSize fallback(1920, 1080);
  EXPECT_EQ(parseDisplayReport(report("2560 x 1440")), QSize(2560, 1440));
  EXPECT_EQ(parseDisplayReport(report("1512 x 982 @ 120.00Hz")), QSize(1512, 982));
  EXPECT_EQ(parseDisplayReport(report(" +800 x 600 ")), QSize(800, 600));
  for (const QByteArray& unusable :
       {report("2560x1440"), report("wide x 1440"), report("-1 x 5"), report("99999999999 x 5"),
        report(" x 1440"), QByteArray(R"({"SPDisplaysDataType":[{"spdisplays_ndrvs":[]}]})"),
        QByteArray(R"({"SPDisplaysDataType":[]})"),
        QByteArray(
            R"({"SPDisplaysDataType":[{"spdisplays_ndrvs":[{"_spdisplays_resolution":7}]}]})"),
        QByteArray("not json")}) {
    EXPECT_EQ(parseDisplayReport(unusable), fallback) << unusable.toStdString();
  }
}

class ToolCapture : public ::testing::Test {
 protected:
  ScopedApplication application;
  StandInTools tools;
  InlineExecutor executor;
  Dispatcher dispatcher{captureCommands(makeToolScreenSource()), executor};
};

TEST_F(ToolCapture, FrameIsTheToolsFileInBase64) {
  // Records its arguments and writes a file unique to this run, a little slowly.
  tools.add("screencapture", "echo \"$1 $2 $3 $4\" >> \"" + tools.path("args.log").toUtf8() +
                                 "\"\nsleep 0.2\nprintf 'JPEG-%s' \"$$\" > \"$5\"");
  std::vector<std::future<bridge::CommandOutcome>> captures;
  captures.reserve(4);
  for (int i = 0; i < 4; ++i) {
    captures.push_back(std::async(std::launch::async, [this] {
      return call(dispatcher, "capture_screen_frame", QJsonObject{{"extra", true}});
    }));
  }
  QSet<QByteArray> frames;
  for (auto& capture : captures) {
    const auto outcome = capture.get();
    ASSERT_TRUE(outcome.ok()) << outcome.error().toStdString();
    const QByteArray text = outcome.value().toString().toLatin1();
    EXPECT_FALSE(text.contains('\n'));
    const QByteArray bytes = QByteArray::fromBase64(text);
    EXPECT_TRUE(bytes.startsWith("JPEG-")) << bytes.toStdString();
    frames.insert(bytes);
  }
  EXPECT_EQ(frames.size(), 4);  // overlapping captures never read each other's file
  QFile log(tools.path("args.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_EQ(log.readLine(), "-x -C -t jpg\n");
}

TEST_F(ToolCapture, FailuresOfTheTool) {
  EXPECT_TRUE(
      call(dispatcher, "capture_screen_frame").error().startsWith("screencapture failed: "));
  EXPECT_TRUE(
      call(dispatcher, "get_screen_size").error().startsWith("Failed to get display info: "));

  tools.add("screencapture", "exit 1");
  tools.add("system_profiler",
            "[ \"$1 $2\" = 'SPDisplaysDataType -json' ] || exit 3\n"
            "echo '{\"SPDisplaysDataType\":[{\"spdisplays_ndrvs\":[{\"_spdisplays_resolution\":"
            "\"3024 x 1964 Retina\"}]}]}'\nexit 1");
  EXPECT_EQ(call(dispatcher, "capture_screen_frame").error(),
            "screencapture command failed. Grant Screen Recording permission in System Settings.");
  EXPECT_EQ(call(dispatcher, "get_screen_size").value().toArray(), (QJsonArray{3024, 1964}));

  tools.add("screencapture", "rm -f \"$5\"");  // succeeds without leaving a picture
  EXPECT_TRUE(
      call(dispatcher, "capture_screen_frame").error().startsWith("Failed to read screenshot: "));
}

TEST(X11Capture, FrameIsAJpegOfTheWholeScreen) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  }
  // A desktop always has clients; without one a bare Xvfb resets between connections.
  Display* desktop = XOpenDisplay(nullptr);
  ASSERT_NE(desktop, nullptr);
  InlineExecutor executor;
  const Dispatcher dispatcher(captureCommands(makeX11ScreenSource()), executor);
  const auto size = call(dispatcher, "get_screen_size");
  ASSERT_TRUE(size.ok()) << size.error().toStdString();
  const QJsonArray dimensions = size.value().toArray();
  ASSERT_EQ(dimensions.size(), 2);

  ASSERT_TRUE(call(dispatcher, "capture_screen_frame").ok());  // the next one reuses the grab
  const auto frame = call(dispatcher, "capture_screen_frame");
  ASSERT_TRUE(frame.ok()) << frame.error().toStdString();
  const QByteArray jpeg = QByteArray::fromBase64(frame.value().toString().toLatin1());
  tjhandle decoder = tjInitDecompress();
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colorspace = 0;
  ASSERT_EQ(tjDecompressHeader3(decoder, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                static_cast<unsigned long>(jpeg.size()), &width, &height,
                                &subsampling, &colorspace),
            0);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  EXPECT_EQ(tjDecompress2(decoder, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                          static_cast<unsigned long>(jpeg.size()), pixels.data(), width, 0, height,
                          TJPF_RGB, 0),
            0);
  tjDestroy(decoder);
  EXPECT_EQ(width, dimensions[0].toInt());
  EXPECT_EQ(height, dimensions[1].toInt());
  XCloseDisplay(desktop);
}

TEST(X11Capture, UnreachableDisplayIsAFailure) {
  const QByteArray saved = qgetenv("DISPLAY");
  qputenv("DISPLAY", ":987");
  const auto source = makeX11ScreenSource();
  EXPECT_EQ(source->captureFrame().error(), "screencapture failed: cannot open display \":987\"");
  EXPECT_EQ(source->screenSize().error(),
            "Failed to get display info: cannot open display \":987\"");
  if (saved.isEmpty()) {
    qunsetenv("DISPLAY");
  } else {
    qputenv("DISPLAY", saved);
  }
}

}  // namespace
}  // namespace velmora::capture
