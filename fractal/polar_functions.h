// The polar kernel's elementary functions on one double, as every path of the
// kernel computes them (fractal/polar_math.h): for the tests and the error
// report. sqrt is the processor's, correctly rounded everywhere.
#pragma once

double PolarExp(double x);
double PolarLog(double x);
double PolarSin(double x);
double PolarCos(double x);
double PolarAtan(double t);
// The angle of the point (b, a), as atan2(a, b).
double PolarAtan2(double a, double b);
