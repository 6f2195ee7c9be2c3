// The view held deep beside the program's doubles: the point P0 at pixel
// (0, 0) of the drawing area and the magnification M in pixels per unit, in
// MPFR at the precision the magnification needs; pixel (col, row) shows
// P0 + (col + row i) / M, the imaginary part growing downwards. The view
// commands move it as they move the doubles (DeepViewMap), exactly, so that
// past the precision of doubles the deep engine draws what the commands
// asked for; a view that comes as doubles alone (start-up, Load Parm, Home)
// is taken from them.
#pragma once
#include <cstdint>
#include <string>

// The view of the doubles (XCenter, YCenter, Factor).
void DeepViewFromDoubles(double xCenter, double yCenter, double factor);
// The pixel at (aCol, aRow) goes to (bCol, bRow) and the scale grows k times.
void DeepViewMap(double aCol, double aRow, double k, double bCol, double bRow);
// The view Restore returns to.
void DeepViewSave();
void DeepViewRestore();
// The whole view as text (exact: hexadecimal MPFR numbers), and back.
std::string DeepViewText();
bool DeepViewFromText(const std::string &text);
// For the engine: the point at pixel (col, row) and the magnification, in
// decimal with every digit they hold.
void DeepViewCentre(double col, double row, std::string &re, std::string &im, std::string &mag);
// Changes with every change of the view.
uint64_t DeepViewGeneration();
