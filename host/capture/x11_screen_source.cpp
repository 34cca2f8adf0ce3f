#include "capture/screen_source.h"

#include <turbojpeg.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace velmora::capture {

using bridge::CommandOutcome;

namespace {

constexpr int kJpegQuality = 75;

// Xlib reports protocol errors through one process-wide handler whose default ends the process.
// While ErrorScope has this one installed, an error is only recorded, for the thread whose
// connection received it; the grab code checks the flag after each XSync.
thread_local bool tXError = false;
int recordXError(Display* /*display*/, XErrorEvent* /*event*/) {
  tXError = true;
  return 0;
}

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

DisplayHandle openDisplay(QString* reason) {
  DisplayHandle display(XOpenDisplay(nullptr));
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    *reason = QStringLiteral("cannot open display \"%1\"")
                  .arg(QString::fromLocal8Bit(name != nullptr ? name : ""));
  }
  return display;
}

// Installs the recording error handler for one scope, so errors while grabbing (no shared memory
// on a remote display, a screen changing size) are reported as a failed frame instead of ending
// the process. The handler is process-wide: scopes never overlap, as they are only entered under
// the source's mutex, but an error of another Xlib connection in the process (input injection on
// the event loop) that arrives while a scope is open is recorded on that thread's flag and
// otherwise ignored, instead of reaching the handler it would have had.
class ErrorScope {
 public:
  ErrorScope() : previous_(XSetErrorHandler(recordXError)) { tXError = false; }
  ~ErrorScope() { XSetErrorHandler(previous_); }
  ErrorScope(const ErrorScope&) = delete;
  ErrorScope& operator=(const ErrorScope&) = delete;
  ErrorScope(ErrorScope&&) = delete;
  ErrorScope& operator=(ErrorScope&&) = delete;

 private:
  XErrorHandler previous_;
};

// A screen-sized image that the root window is grabbed into, reused from frame to frame: in
// shared memory when the server offers it, else fetched through the connection each time.
class RootImage {
 public:
  RootImage(Display* display, int width, int height)
      : display_(display), width_(width), height_(height) {
    const ErrorScope errors;
    if (XShmQueryExtension(display) != 0) {
      attachShared();
    }
  }
  ~RootImage() {
    if (shared_) {
      XShmDetach(display_, &segment_);
      XSync(display_, False);
      image_->data = nullptr;  // the segment is not Xlib's to free
      XDestroyImage(image_);
      shmdt(segment_.shmaddr);
    } else if (image_ != nullptr) {
      XDestroyImage(image_);
    }
  }
  RootImage(const RootImage&) = delete;
  RootImage& operator=(const RootImage&) = delete;
  RootImage(RootImage&&) = delete;
  RootImage& operator=(RootImage&&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }

  // The current picture of the root window, or null when the server returned none.
  XImage* grab() {
    const ErrorScope errors;
    const Window root = DefaultRootWindow(display_);
    if (shared_) {
      if (XShmGetImage(display_, root, image_, 0, 0, AllPlanes) != 0) {
        XSync(display_, False);
        if (!tXError) {
          return image_;
        }
      }
      return nullptr;
    }
    if (image_ != nullptr) {
      XDestroyImage(image_);
    }
    image_ = XGetImage(display_, root, 0, 0, static_cast<unsigned>(width_),
                       static_cast<unsigned>(height_), AllPlanes, ZPixmap);
    XSync(display_, False);
    return tXError ? nullptr : image_;
  }

 private:
  void attachShared() {
    const int screen = DefaultScreen(display_);
    image_ =
        XShmCreateImage(display_, DefaultVisual(display_, screen),
                        static_cast<unsigned>(DefaultDepth(display_, screen)), ZPixmap, nullptr,
                        &segment_, static_cast<unsigned>(width_), static_cast<unsigned>(height_));
    if (image_ == nullptr) {
      return;
    }
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height_,
                            IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
      XDestroyImage(image_);
      image_ = nullptr;
      return;
    }
    void* address = shmat(segment_.shmid, nullptr, 0);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): shmat's documented failure value
    if (address == reinterpret_cast<void*>(-1)) {
      // No attach (a limit on segments, a locked-down kernel): remove the segment and grab
      // through the connection instead.
      shmctl(segment_.shmid, IPC_RMID, nullptr);
      XDestroyImage(image_);
      image_ = nullptr;
      return;
    }
    segment_.shmaddr = image_->data = static_cast<char*>(address);
    segment_.readOnly = False;
    const bool attached = XShmAttach(display_, &segment_) != 0;
    XSync(display_, False);
    shmctl(segment_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    if (attached && !tXError) {
      shared_ = true;
      return;
    }
    image_->data = nullptr;  // the segment is not Xlib's to free
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
    image_ = nullptr;
  }

  Display* display_;
  int width_;
  int height_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool shared_ = false;
};

int shiftOf(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1UL) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// JPEG bytes of the image; 32-bit true-colour images go to the encoder as they are.
QByteArray encodeJpeg(XImage* image, QString* reason) {
  const int width = image->width;
  const int height = image->height;
  const unsigned char* pixels = nullptr;
  int pitch = 0;
  int format = TJPF_BGRX;
  std::vector<unsigned char> converted;
  const bool bgrx = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                    image->red_mask == 0xff0000 && image->green_mask == 0xff00 &&
                    image->blue_mask == 0xff;
  if (bgrx) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): Xlib pixel bytes
    pixels = reinterpret_cast<const unsigned char*>(image->data);
    pitch = image->bytes_per_line;
  } else {
    converted.resize(static_cast<size_t>(width) * height * 3);
    const int shifts[3] = {shiftOf(image->red_mask), shiftOf(image->green_mask),
                           shiftOf(image->blue_mask)};
    const unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        for (int c = 0; c < 3; ++c) {
          const unsigned long max = masks[c] >> shifts[c];
          const unsigned long value = (pixel & masks[c]) >> shifts[c];
          converted[(static_cast<size_t>(y) * width + x) * 3 + c] =
              static_cast<unsigned char>(max == 0 ? 0 : value * 255 / max);
        }
      }
    }
    pixels = converted.data();
    pitch = width * 3;
    format = TJPF_RGB;
  }

  tjhandle encoder = tjInitCompress();
  if (encoder == nullptr) {
    *reason = QString::fromLocal8Bit(tjGetErrorStr2(nullptr));
    return {};
  }
  unsigned char* jpeg = nullptr;
  unsigned long jpegSize = 0;
  const int status = tjCompress2(encoder, pixels, width, pitch, height, format, &jpeg, &jpegSize,
                                 TJSAMP_420, kJpegQuality, TJFLAG_FASTDCT);
  QByteArray bytes;
  if (status != 0) {
    *reason = QString::fromLocal8Bit(tjGetErrorStr2(encoder));
  } else {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): encoder output bytes
    bytes = QByteArray(reinterpret_cast<const char*>(jpeg), static_cast<qsizetype>(jpegSize));
  }
  tjFree(jpeg);
  tjDestroy(encoder);
  return bytes;
}

// The whole desktop: the root window of the display's default screen, which spans every monitor
// of that screen. Frames show it whole, the size is its size, and injected pointer positions
// (input/) are coordinates on the same root window, so a point of the frame is where the pointer
// lands.
//
// Keeps one connection and one grab image for all frames; captures take turns, so each call
// returns a complete picture of its own.
class X11ScreenSource : public ScreenSource {
 public:
  CommandOutcome captureFrame() override {
    const std::lock_guard lock(mutex_);
    QString reason;
    if (!connect(&reason)) {
      return CommandOutcome::failure(QStringLiteral("screencapture failed: ") + reason);
    }
    const QSize size = rootSize();
    if (!image_ || image_->width() != size.width() || image_->height() != size.height()) {
      image_.reset();
      image_ = std::make_unique<RootImage>(display_.get(), size.width(), size.height());
    }
    XImage* picture = image_->grab();
    if (picture == nullptr) {
      image_.reset();  // start afresh next time, for instance after a change of screen size
      return CommandOutcome::failure(
          QStringLiteral("screencapture failed: the X server returned no image"));
    }
    const QByteArray jpeg = encodeJpeg(picture, &reason);
    if (jpeg.isEmpty()) {
      return CommandOutcome::failure(QStringLiteral("screencapture failed: ") + reason);
    }
    return CommandOutcome::successText(jpeg.toBase64());
  }

  CommandOutcome screenSize() override {
    const std::lock_guard lock(mutex_);
    QString reason;
    if (!connect(&reason)) {
      return CommandOutcome::failure(QStringLiteral("Failed to get display info: ") + reason);
    }
    return sizeResult(rootSize());
  }

 private:
  bool connect(QString* reason) {
    if (!display_) {
      display_ = openDisplay(reason);
    }
    return display_ != nullptr;
  }

  // Asked anew each time: the desktop grows and shrinks as monitors come and go.
  QSize rootSize() {
    XWindowAttributes root{};
    XGetWindowAttributes(display_.get(), DefaultRootWindow(display_.get()), &root);
    return {root.width, root.height};
  }

  std::mutex mutex_;
  DisplayHandle display_;  // outlives the image attached to it
  std::unique_ptr<RootImage> image_;
};

}  // namespace

std::unique_ptr<ScreenSource> makeX11ScreenSource() { return std::make_unique<X11ScreenSource>(); }

}  // namespace velmora::capture
