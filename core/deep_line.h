// Lines of views past the precision of doubles: where doubles stop holding
// the picture (shared/precision.h, the status line's own test), the integer
// powers 2 ... 7 are drawn by the deep engine (deep/deep.h) from the view held
// deep (deep/view.h), with the program's count, bound and colours; below it
// every image stays the kernels' in doubles, bit for bit. Fractional powers
// and powers above 7 stay with the doubles.
#pragma once
#include "core/render.h"
#include "display/info.h"

// The deep engine's line kernel when it draws the view, else null.
LineKernel DeepLineKernel();
// For the information window (display/info.h StandInShown): the view held
// deep that stand-in doubles name.
bool StandInShownView(ShownView &shown);
// The image's facts for the status line, its magnification the view held deep's
// where the doubles are a stand-in.
void ImageFacts();
