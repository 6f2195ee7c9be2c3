// The scalar reference of the fractional-power kernel z -> z^p + c in polar
// form: a whole line, one pixel, one step, and the helpers.
#pragma once
#include <cstdint>

void FncFndScalar(double y);
// The colour index of one pixel c = re + im i.
uint16_t PolarIndex(double re, double im);
// One step of the polar iteration from modulus r, tracked argument theta and
// squared modulus m, for c of modulus rho, angle thetaC and |c|^2 csq.
void PolarStep(double &r, double &theta, double &m, double rho, double thetaC, double csq);
double GetTheta(double x, double y);
double GetRadN(double r);
