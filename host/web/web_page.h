// The web backend's two sides: the page (the browser's main thread: canvas,
// mouse, keys, downloads) and the program's thread, which runs the layer. The
// page hands its input over through the calls below; the program's thread takes
// it in the backend's Poll.
#pragma once
#include <vector>

#include "internal.h"

namespace host {

// What the page saw, before it becomes the machine's input: positions in screen
// pixels; for keys the character the key types (0 for none) and whether it is
// one of the Right-Amiga keys; for the wheel (and a pinch) the step, towards the
// user (> 0) or away.
struct PageInput {
  enum Kind { Move, Down, Up, Key, Wheel, Quit } kind;
  int x = 0, y = 0;
  bool right = false;  // Down, Up: the right button
  bool down = false;   // Key: pressed (else released)
  bool ramiga = false;
  char typed = 0;
  int steps = 0;
};

// The input the page handed over since the last call, oldest first.
void TakePageInput(std::vector<PageInput> &input);
// Offers the files the program completed after the first offered ones as
// downloads, and counts them in offered.
void OfferNewFiles(size_t &offered);

}  // namespace host

// The page's status line under the canvas: the hook through which whatever the
// layer tells the user (saves, the console's messages, progress) reaches it.
void WebStatusLine(const char *text);
