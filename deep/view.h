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
//
// From StandInFactor (shared/view.h) on, the doubles of a view cannot hold it:
// a command that takes the view there gives it stand-in doubles instead
// (DeepViewMoved), Factor just above StandInFactor and in its last bits a
// number no other view of the run has, XCenter and YCenter putting the
// view's centre at the centre pixel as if the magnification were Factor. They
// only name the deep view, which alone is drawn and shown; back below
// StandInFactor, the view takes the doubles a view shown before had for it
// (so a way out retraces the way in), or else its nearest.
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
// As DeepViewMapped, and the doubles the moved view takes into taken: to, or
// stand-in doubles past StandInFactor (or back below it, the doubles it had
// before, else its nearest about the centre pixel col, row). False, keeping
// nothing, for a view past 10^MostMagnificationDigits pixels a unit.
bool DeepViewMoved(const DoublesView &from, double aCol, double aRow, double k, double bCol,
                   double bRow, const DoublesView &to, double col, double row, DoublesView &taken);
// Whether the doubles are a stand-in.
bool StandInDoubles(const DoublesView &view);
// The magnification of the deep view of the doubles as printf's "%.*e" gives
// it with `digits` after the point, the nearest double's, or past their range
// in the same form from the view itself ("1.234568e+1000").
std::string DeepViewMagnification(const DoublesView &view, int digits);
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
