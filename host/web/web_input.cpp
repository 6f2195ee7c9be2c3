// The page's mouse and keys, handed from the browser's main thread to the
// program's thread. The page calls these exports; the queue is the one thing
// both threads touch.
#include <emscripten/emscripten.h>

#include <mutex>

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

void TakePageInput(std::vector<PageInput> &input) {
  std::lock_guard<std::mutex> hold(Lock);
  input.swap(Queue);
  Queue.clear();
}

}  // namespace host

extern "C" {

// kind: 0 move, 1 button down, 2 button up; button 0 left, 2 right.
EMSCRIPTEN_KEEPALIVE void orvi_page_pointer(int kind, int x, int y, int button) {
  host::PageInput input{kind == 0 ? host::PageInput::Move
                        : kind == 1 ? host::PageInput::Down
                                    : host::PageInput::Up};
  input.x = x;
  input.y = y;
  input.right = button == 2;
  host::Hand(input);
}

// typed: the key's character (0 for none); ramiga: one of the Right-Amiga keys.
EMSCRIPTEN_KEEPALIVE void orvi_page_key(int down, int ramiga, int typed) {
  host::PageInput input{host::PageInput::Key};
  input.down = down != 0;
  input.ramiga = ramiga != 0;
  input.typed = typed > 0 && typed < 0x7F ? static_cast<char>(typed) : 0;
  host::Hand(input);
}

// A step of the wheel (or of a pinch) at screen position x, y: towards > 0 is
// towards the user, as on the desktop.
EMSCRIPTEN_KEEPALIVE void orvi_page_wheel(int x, int y, int towards) {
  host::PageInput input{host::PageInput::Wheel};
  input.x = x;
  input.y = y;
  input.steps = towards > 0 ? 1 : -1;
  host::Hand(input);
}

// The page is closing, or its Quit button: as the desktop window's close button.
EMSCRIPTEN_KEEPALIVE void orvi_page_quit() { host::Hand({host::PageInput::Quit}); }

}  // extern "C"
