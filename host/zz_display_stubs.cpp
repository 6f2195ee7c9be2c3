// TEMPORARY: stand-ins for the display side until it lands in main; delete then.
#include "host/graphics.h"
#include "host/internal.h"

namespace host {
namespace {
// Remembers the size given to CreateScreen and the last pointer position, and answers questions
// about the screen from these alone.
int stubWidth = 0, stubHeight = 0, stubDepth = 0;
int pointerX = 0, pointerY = 0;
}  // namespace

void HandleInput(const InputEvent &event) {
  // Only moves count; other kinds of event leave the pointer where it was.
  if (event.kind == InputKind::Move) {
    pointerX = event.x;
    pointerY = event.y;
  }
}
bool CreateScreen(int width, int height, int depth, std::string &) {
  stubWidth = width;
  stubHeight = height;
  stubDepth = depth;
  return true;
}
void DestroyScreen() { stubWidth = stubHeight = stubDepth = 0; }
int ScreenWidth() { return stubWidth; }
int ScreenHeight() { return stubHeight; }
int ScreenDepth() { return stubDepth; }
bool ComposeScreen(std::vector<uint32_t> &pixels) {
  // Resizes the caller's vector and makes each pixel the same grey. The product is computed as
  // size_t, so it cannot overflow an int.
  pixels.assign(static_cast<size_t>(stubWidth) * stubHeight, 0x00AAAAAA);
  return true;
}
void PointerPosition(int &x, int &y) {
  x = pointerX;
  y = pointerY;
}
bool MenuTitlePosition(int, int &, int &) { return false; }
bool MenuItemPosition(int, int, int &, int &) { return false; }
bool SizeGadgetPosition(int &, int &) { return false; }
bool ActiveWindowBox(int &, int &, int &, int &) { return false; }
void CloseRequest(bool) {}
}  // namespace host

TextFont *OpenFont(TextAttr *) {
  // One font is shared by all callers whatever they ask for, so nobody may free it.
  static TextFont font{"topaz.font", 8, 8, 6};
  return &font;
}
