// Views held deep beside the program's doubles: for a view, the point P0 at
// pixel (0, 0) of the drawing area and the magnification M in pixels per
// unit, in MPFR at the precision the magnification needs; pixel (col, row)
// shows P0 + (col + row i) / M, the imaginary part growing downwards. Each is
// kept with the doubles of the view it stands for (XCenter, YCenter and
// Factor, bit for bit): a view command maps the deep view of the doubles it
// starts from exactly as it maps the doubles (DeepViewMapped), and whatever
// shows those doubles again (Restore, Back and Forward) finds it. Doubles
// for which none is kept (start-up, Load Parm of a shallow file, Home) stand
// for themselves.
#pragma once
#include <cstdint>
#include <string>

// The view of the doubles x, y (the pixel position of the origin) and f (the
// magnification).
struct DoublesView {
  double x, y, f;
};

// The deep view of from moved by a command: the pixel at (aCol, aRow) goes to
// (bCol, bRow) and the scale grows k times; kept for the doubles to.
void DeepViewMapped(const DoublesView &from, double aCol, double aRow, double k, double bCol,
                    double bRow, const DoublesView &to);
// The deep view of the doubles as text (hexadecimal MPFR numbers, exact), and
// a view given so kept for them; false for text that is not one.
std::string DeepViewText(const DoublesView &view);
bool DeepViewKeep(const std::string &text, const DoublesView &view);
// The view whose pixel (col, row) shows the point re + im i at `times` the
// magnification mag (decimal, deep/centre.h), kept for the doubles; false for
// numbers that are not a view.
bool DeepViewKeepCentre(const std::string &re, const std::string &im, const std::string &mag,
                        double times, double col, double row, const DoublesView &view);
// The doubles stand for themselves again.
void DeepViewDrop(const DoublesView &view);
// For the engine: the point at pixel (col, row) of the deep view of the
// doubles, and its magnification, in decimal with every digit they hold.
void DeepViewCentre(const DoublesView &view, double col, double row, std::string &re,
                    std::string &im, std::string &mag);
// Changes whenever a deep view is kept.
uint64_t DeepViewGeneration();
