// The information window's contents.
#pragma once
#include <cstdint>

void WriteStuff();
// Where the view's doubles are only a stand-in for a view held deep
// (shared/view.h StandInFactor), what the window shows of it instead: the
// centre pixel's point as the nearest doubles, and the magnification as "%e"
// gives it, at any depth. The program sets the source as it starts (the
// deep views lie above this layer); without one the doubles are shown.
struct ShownView {
  double re, im;
  char magnification[48];
};
extern bool (*StandInShown)(ShownView &view);
int16_t GethPos(const char *s);
void DescribeSystem();
