// The status line: what the desktop shows the user, beside the emulated screen,
// of what is going on (the line being drawn, a save, the console's messages, a
// hint). The emulated screen never shows it; each backend shows it its own way
// (the sdl backend in its window's title and on the console, the headless one
// not at all).
#pragma once
#include <cstdint>

// A notice, shown for a few seconds in place of the progress of the image.
void HostStatus(const char *text);

// The render driver's progress: an image of `lines` lines begins, drawn as
// `kind` says; each line as it is drawn; the image complete.
enum class HostImageKind {
  Doubles,        // the kernels in doubles, which hold its picture
  BeyondDoubles,  // the kernels in doubles past their precision: no detail
  Deep,           // the deep path, beyond doubles but not beyond its picture
};
void HostImageStarts(int32_t lines, HostImageKind kind);
void HostImageLine(int32_t line);
void HostImageDone();
// What the image shows, as it begins: its power (with the fraction), maximum
// count and magnification (pixels a unit); shown beside its progress and time.
void HostImageFacts(double power, int32_t count, double magnification);
// The same for a magnification past the range of doubles, as decimal text with
// an exponent ("1.23e+1000").
void HostImageDeepFacts(double power, int32_t count, const char *magnification);
// A note on the image being drawn (a command taken between two of its lines
// that changed how the lines below are computed), shown beside its progress and
// time until the next image begins.
void HostImageNote(const char *text);
// Something the user is doing that lasts (the zoom box, a continuous zoom and
// its pace), shown in place of the image's progress until an empty text ends it.
void HostActivity(const char *text);
