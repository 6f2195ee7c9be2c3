// The fractional-power kernel z -> z^p + c in polar form, and its helpers.
#pragma once

void FncFnd(double y);
double GetTheta(double x, double y);
double GetRadN(double r);

struct PolarConstants;
// The values a polar line reads, from the program's state as it is now.
PolarConstants PolarConstantsNow();
