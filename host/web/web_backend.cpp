// The web backend: the screen drawn into the page's canvas and the page's mouse
// and keys as the machine's input, with Right-Amiga on the same right-hand keys
// as on the desktop. The program runs on a thread of its own; frames go to the
// browser's main thread, which alone may draw.
#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <atomic>
#include <cctype>

#include "script.h"
#include "web_page.h"

namespace host {
namespace {

// The frame the page copies and the flag it clears when done: they outlive any
// backend, since the page may come to a frame after the backend has gone.
std::vector<uint32_t> FrameRgba;
alignas(4) std::atomic<int32_t> FrameBusy{0};

class WebBackend : public HostBackend {
 public:
  explicit WebBackend(size_t offered) : offered_(offered) {}

  void Poll(std::vector<InputEvent> &events) override {
    TakePageInput(input_);
    for (const PageInput &input : input_) Translate(input, events);
    OfferNewFiles(offered_);
    // A frame held back while the page was busy is shown at the next turn.
    if (heldBack_ && FrameBusy.load(std::memory_order_acquire) == 0) {
      heldBack_ = false;
      FrameTaken();
    }
  }

  bool Polls() const override { return true; }
  bool Shows() const override { return true; }
  // The host's status line (the line drawn, the image's time, saves, console
  // messages) goes under the canvas.
  bool ShowsStatus() const override { return true; }
  void ShowStatus(const std::string &text) override { WebStatusLine(text.c_str()); }
  bool OffersSaves() const override { return true; }

  // The page copies the frame out of the shared memory (a canvas takes no
  // shared buffer) and then clears FrameBusy; until it has, a newer frame is
  // held back.
  void Present(const std::vector<uint32_t> &pixels, int width, int height) override {
    if (FrameBusy.load(std::memory_order_acquire) != 0) {
      heldBack_ = true;
      return;
    }
    FrameRgba.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
      const uint32_t p = pixels[i];  // 0x00RRGGBB; the canvas takes R, G, B, A in memory order
      FrameRgba[i] = 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
    FrameBusy.store(1, std::memory_order_release);
    MAIN_THREAD_ASYNC_EM_ASM(
        {
          var bytes = $2 * $3 * 4;
          var frame = new ImageData($2, $3);
          frame.data.set(HEAPU8.subarray($0, $0 + bytes));
          Atomics.store(HEAP32, $1 >> 2, 0);
          if (Module.orviFrame) Module.orviFrame(frame);
        },
        FrameRgba.data(), &FrameBusy, width, height);
  }

 private:
  void Translate(const PageInput &input, std::vector<InputEvent> &events) {
    switch (input.kind) {
      case PageInput::Move:
      case PageInput::Down:
      case PageInput::Up:
        Pointer(input, events);
        break;
      case PageInput::Wheel: {
        InputEvent event{InputKind::Wheel};
        event.x = input.x;
        event.y = input.y;
        event.wheel = input.steps;
        event.qualifier = input.qualifier;
        events.push_back(event);
        break;
      }
      case PageInput::Key:
        Key(input, events);
        break;
      case PageInput::Quit:
        DesktopQuit();
        break;
    }
  }

  void Pointer(const PageInput &input, std::vector<InputEvent> &events) {
    InputEvent event{InputKind::Move};
    event.x = input.x;
    event.y = input.y;
    event.qualifier = input.qualifier;
    events.push_back(event);
    if (input.kind == PageInput::Move) return;
    event.kind = input.kind == PageInput::Down ? InputKind::ButtonDown : InputKind::ButtonUp;
    event.button = input.button;
    events.push_back(event);
  }

  void Key(const PageInput &input, std::vector<InputEvent> &events) {
    InputEvent event{InputKind::Key};
    PointerPosition(event.x, event.y);
    if (input.ramiga) {
      ramigaHeld_ += input.down ? 1 : -1;
      if (ramigaHeld_ < 0) ramigaHeld_ = 0;
      event.rawKey = input.down ? kRightAmigaKey : kRightAmigaKey | kKeyReleased;
      event.ramiga = ramigaHeld_ > 0;
      events.push_back(event);
      return;
    }
    event.ramiga = ramigaHeld_ > 0;
    event.qualifier = input.qualifier;
    // The page gives the character as the layout and Shift make it ("+", ">").
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(input.typed)));
    if (std::isprint(static_cast<unsigned char>(c)) && RawKeyOf(c, event.rawKey)) {
      event.shortcut = input.down ? c : 0;
    } else {
      event.rawKey = input.rawKey;
      if (event.rawKey == 0) return;
    }
    if (!input.down) event.rawKey |= kKeyReleased;
    events.push_back(event);
  }

  std::vector<PageInput> input_;
  bool heldBack_ = false;
  size_t offered_;
  int ramigaHeld_ = 0;
};

}  // namespace

std::unique_ptr<HostBackend> MakeShownBackend(const Options &, std::string &error) {
  const bool page = MAIN_THREAD_EM_ASM_INT(
      { return typeof document !== 'undefined' && !!Module.orviFrame; });
  if (!page) {
    error = "no page to show the screen in (use --headless)";
    return nullptr;
  }
  // The page's folder starts with a mask that leaves new files unreadable even
  // to the page that offers them for download.
  ::umask(022);
  return std::make_unique<WebBackend>(CompletedFiles().size());
}

}  // namespace host
