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
// What the image shows, as it begins: its power (with the fraction), maximum
// count and magnification (pixels a unit); shown beside its progress and time.
void HostImageFacts(double power, int32_t count, double magnification);
// A note on the image being drawn (a command taken between two of its lines
// that changed how the lines below are computed), shown beside its progress and
// time until the next image begins.
void HostImageNote(const char *text);
// Something the user is doing that lasts (the zoom box, a continuous zoom and
// its pace), shown in place of the image's progress until an empty text ends it.
void HostActivity(const char *text);
