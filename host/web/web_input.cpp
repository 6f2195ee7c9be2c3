// The page's mouse and keys, handed from the browser's main thread to the
// program's thread. The page calls these exports; the queue is the one thing
// both threads touch.
#include <emscripten/emscripten.h>

#include <mutex>

#include "intuition.h"
#include "web_page.h"

namespace host {
namespace {

std::mutex Lock;
std::vector<PageInput> Queue;

void Hand(const PageInput &input) {
  std::lock_guard<std::mutex> hold(Lock);
  Queue.push_back(input);
}

}  // namespace

uint16_t PageQualifier(int held) {
  return static_cast<uint16_t>((held & 1 ? IEQUALIFIER_LSHIFT : 0) |
                               (held & 2 ? IEQUALIFIER_CONTROL : 0) |
                               (held & 4 ? IEQUALIFIER_LALT : 0));
}

uint8_t PageRawKey(int named) {
  constexpr uint8_t keys[] = {0, RAWKEY_ESCAPE, RAWKEY_HOME, RAWKEY_LEFT, RAWKEY_RIGHT,
                              RAWKEY_UP, RAWKEY_DOWN, RAWKEY_F2, RAWKEY_MOUSE_BACK,
                              RAWKEY_MOUSE_FORWARD};
  return named > 0 && named < static_cast<int>(sizeof keys) ? keys[named] : 0;
}

void TakePageInput(std::vector<PageInput> &input) {
  std::lock_guard<std::mutex> hold(Lock);
  input.swap(Queue);
  Queue.clear();
}

}  // namespace host

extern "C" {

// kind: 0 move, 1 button down, 2 button up; button 0 left, 1 middle, 2 right, as
// the page's events number them; held: bit 0 Shift, 1 Ctrl, 2 Alt.
EMSCRIPTEN_KEEPALIVE void orvi_page_pointer(int kind, int x, int y, int button, int held) {
  host::PageInput input{kind == 0 ? host::PageInput::Move
                        : kind == 1 ? host::PageInput::Down
                                    : host::PageInput::Up};
  input.x = x;
  input.y = y;
  input.button = button == 2 ? host::Button::Right : button == 1 ? host::Button::Middle
                                                                 : host::Button::Left;
  input.qualifier = host::PageQualifier(held);
  host::Hand(input);
}

// typed: the key's character (0 for none); named: for a key that types nothing,
// its place in host::kPageKeys (0 for none); ramiga: one of the Right-Amiga keys.
EMSCRIPTEN_KEEPALIVE void orvi_page_key(int down, int ramiga, int typed, int named, int held) {
  host::PageInput input{host::PageInput::Key};
  input.down = down != 0;
  input.ramiga = ramiga != 0;
  input.typed = typed > 0 && typed < 0x7F ? static_cast<char>(typed) : 0;
  input.rawKey = host::PageRawKey(named);
  input.qualifier = host::PageQualifier(held);
  host::Hand(input);
}

// A step of the wheel (or of a pinch) at screen position x, y: towards > 0 is
// towards the user, as on the desktop.
EMSCRIPTEN_KEEPALIVE void orvi_page_wheel(int x, int y, int towards, int held) {
  host::PageInput input{host::PageInput::Wheel};
  input.x = x;
  input.y = y;
  input.steps = towards > 0 ? 1 : -1;
  input.qualifier = host::PageQualifier(held);
  host::Hand(input);
}

// The page is closing, or its Quit button: as the desktop window's close button.
EMSCRIPTEN_KEEPALIVE void orvi_page_quit() { host::Hand({host::PageInput::Quit}); }

}  // extern "C"
