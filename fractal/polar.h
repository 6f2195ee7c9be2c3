// The scalar reference of the fractional-power kernel z -> z^p + c in polar
// form: a whole line, one pixel, one step, and the helpers. The forms with a
// line's constants read the count, the bound, Two and the powers from there,
// the others from the program's state.
#pragma once
#include <cstdint>

#include "fractal/line.h"

void FncFndScalar(double y);
// The colour index of one pixel c = re + im i.
uint16_t PolarIndex(double re, double im);
uint16_t PolarIndexOf(double re, double im, const LineConstants &k);
// The squared modulus of the iterate that failed the bound test (0 for a pixel
// that never escaped): PolarIndexOf's orbit, for smooth colouring.
double PolarEscapeSquare(double re, double im, const LineConstants &k);
// One step of the polar iteration from modulus r, tracked argument theta and
// squared modulus m, for c of modulus rho, angle thetaC and |c|^2 csq.
void PolarStepOf(double &r, double &theta, double &m, double rho, double thetaC, double csq,
                 const LineConstants &k);
double GetTheta(double x, double y);
double ThetaOf(double x, double y, const LineConstants &k);
// r raised to the power: Power - 1 products, then the fractional part.
double GetRadN(double r);
double RadN(double r, const LineConstants &k);
// The constants of a polar line now: those of SetLineConstants, the powers
// and the turns.
LineConstants PolarConstantsNow();
