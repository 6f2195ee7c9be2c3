// Where doubles stop holding the picture. Pixels `spacing` apart about the
// point re + im i can be told apart while the spacing is a few units in the
// last place of the point's coordinates or more; closer, they round onto each
// other's coordinates and the kernels in doubles draw blocks and bands, not
// the set. That one test decides all that depends on it: past it the deep
// path draws the window's views and renders (core/deep_line.h), Save Parm
// writes the view held deep beside Mand.prm (files/deep_parm.h), and the
// status line warns where no deep path draws (fractional powers, powers
// above 7). Below it every image is the kernels' in doubles. Part of the
// floor: includes nothing of the program.
#pragma once

bool DoublesHold(double re, double im, double spacing);
// The view about its centre pixel (HWidth, HHeight), DX apart (shared/view.h);
// never from StandInFactor on.
bool DoublesHoldView();
