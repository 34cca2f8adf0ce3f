#include "capture/capture_commands.h"

#include "bridge/test_support.h"
#include "files/test_http_server.h"
#include "files/test_tools.h"
#include "input/input_controller.h"

#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <X11/Xlib.h>

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>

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

// Decodes a frame result into RGB pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * width + x) * 3];
  }
};
Picture decodeFrame(const bridge::CommandOutcome& frame) {
  const QByteArray jpeg = QByteArray::fromBase64(frame.value().toString().toLatin1());
  Picture picture;
  tjhandle decoder = tjInitDecompress();
  int subsampling = 0;
  int colorspace = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(jpeg.constData());
  if (tjDecompressHeader3(decoder, bytes, static_cast<unsigned long>(jpeg.size()), &picture.width,
                          &picture.height, &subsampling, &colorspace) == 0) {
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    tjDecompress2(decoder, bytes, static_cast<unsigned long>(jpeg.size()), picture.rgb.data(),
                  picture.width, 0, picture.height, TJPF_RGB, 0);
  }
  tjDestroy(decoder);
  return picture;
}

// An Xvfb of the test's own with the given screens ("1600x1000x24"); DISPLAY names it while the
// object lives.
class PrivateXServer {
 public:
  explicit PrivateXServer(const QStringList& screens) : saved_(qgetenv("DISPLAY")) {
    QStringList arguments = {"-displayfd", "1", "-nolisten", "tcp", "-noreset"};
    for (qsizetype i = 0; i < screens.size(); ++i) {
      arguments << "-screen" << QString::number(i) << screens[i];
    }
    server_.start(QStandardPaths::findExecutable("Xvfb"), arguments);
    if (server_.waitForStarted() && server_.waitForReadyRead(20000)) {
      display_ = ":" + server_.readLine().trimmed();
      qputenv("DISPLAY", display_.toLatin1());
    }
  }
  ~PrivateXServer() {
    qputenv("DISPLAY", saved_);
    server_.terminate();
    server_.waitForFinished();
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  PrivateXServer(PrivateXServer&&) = delete;
  PrivateXServer& operator=(PrivateXServer&&) = delete;

  bool running() const { return !display_.isEmpty(); }

 private:
  QByteArray saved_;
  QProcess server_;
  QString display_;
};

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

// Two X screens: the frame, the size and injected pointer positions all describe the default
// screen's root window, even while the pointer is on the other screen.
TEST(X11Capture, FrameSizeAndPointerShareTheDefaultScreensRoot) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
    GTEST_SKIP() << "needs Xvfb";
  }
  ScopedApplication application;
  const PrivateXServer server({"1600x1000x24", "1024x768x24"});
  ASSERT_TRUE(server.running());
  Display* desktop = XOpenDisplay(nullptr);
  ASSERT_NE(desktop, nullptr);
  ASSERT_EQ(ScreenCount(desktop), 2);
  // A red square around (700, 300) of screen 0, and the pointer parked on screen 1.
  XSetWindowAttributes paint{};
  paint.background_pixel = 0xff0000;
  paint.override_redirect = True;
  const Window marker =
      XCreateWindow(desktop, RootWindow(desktop, 0), 680, 280, 40, 40, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &paint);
  XMapWindow(desktop, marker);
  XWarpPointer(desktop, None, RootWindow(desktop, 1), 0, 0, 0, 0, 500, 500);
  XSync(desktop, False);

  const auto source = makeX11ScreenSource();
  EXPECT_EQ(source->screenSize().value().toArray(), (QJsonArray{1600, 1000}));
  const Picture frame = decodeFrame(source->captureFrame());
  ASSERT_EQ(frame.width, 1600);
  ASSERT_EQ(frame.height, 1000);
  const unsigned char* red = frame.at(700, 300);
  EXPECT_TRUE(red[0] > 200 && red[1] < 60 && red[2] < 60) << int(red[0]) << ',' << int(red[1]);

  // The pointer goes to the point of the frame: onto the square, on screen 0.
  QString reason;
  const auto controller = input::systemControllerFactory()(&reason);
  ASSERT_TRUE(controller) << reason.toStdString();
  ASSERT_FALSE(controller->moveTo(700, 300));
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int winX = 0;
  int winY = 0;
  unsigned int mask = 0;
  EXPECT_TRUE(
      XQueryPointer(desktop, RootWindow(desktop, 0), &root, &child, &x, &y, &winX, &winY, &mask));
  EXPECT_EQ(child, marker);
  EXPECT_EQ(x, 700);
  EXPECT_EQ(y, 300);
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
