// The web backend's two sides: the page (the browser's main thread: canvas,
// mouse, keys, downloads) and the program's thread, which runs the layer. The
// page hands its input over through the calls below; the program's thread takes
// it in the backend's Poll.
#pragma once
#include <vector>

#include "internal.h"

namespace host {

// What the page saw, before it becomes the machine's input: positions in screen
// pixels; for keys the character the key types (0 for none), else the raw key
// code of a key that types nothing (Escape, the arrows...), and whether it is
// one of the Right-Amiga keys; for the wheel (and a pinch) the notches, towards
// the user (> 0) or away; the Shift, Ctrl and Alt keys held as qualifiers.
struct PageInput {
  enum Kind { Move, Down, Up, Key, Wheel, Quit } kind;
  int x = 0, y = 0;
  Button button = Button::Left;  // Down, Up
  bool down = false;             // Key: pressed (else released)
  bool ramiga = false;
  char typed = 0;
  uint8_t rawKey = 0;
  int steps = 0;
  uint16_t qualifier = 0;
};

// The qualifiers of the page's held bits (1 Shift, 2 Ctrl, 4 Alt), and the raw
// key code of a key that types nothing by its place in the page's list: 1
// Escape, 2 Home, 3 to 6 the arrows left, right, up, down, 7 F2, 8 and 9 the
// mouse's back and forward buttons (0 or another: none).
uint16_t PageQualifier(int held);
uint8_t PageRawKey(int named);

// The input the page handed over since the last call, oldest first.
void TakePageInput(std::vector<PageInput> &input);
// Offers the files the program completed after the first offered ones as
// downloads, and counts them in offered.
void OfferNewFiles(size_t &offered);

}  // namespace host

// The page's status line under the canvas: the hook through which whatever the
// layer tells the user (saves, the console's messages, progress) reaches it.
void WebStatusLine(const char *text);
