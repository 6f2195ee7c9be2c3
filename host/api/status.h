// The status line: what the desktop shows the user, beside the emulated screen,
// of what is going on (the line being drawn, a save, the console's messages, a
// hint). The emulated screen never shows it; each backend shows it its own way
// (the sdl backend in its window's title and on the console, the headless one
// not at all).
#pragma once
#include <cstdint>

// A notice, shown for a few seconds in place of the progress of the image.
void HostStatus(const char *text);

// The render driver's progress: an image of `lines` lines begins at the view
// centred on re, im with pixels `spacing` apart; each line as it is drawn; the
// image complete.
void HostImageStarts(double re, double im, double spacing, int32_t lines);
void HostImageLine(int32_t line);
// Before HostImageStarts: the image is drawn by the deep path, beyond the
// precision of doubles but not of its picture.
void HostImageDeep();
void HostImageDone();
