// The integer-power iteration kernels z -> z^n + c, n = 2 ... 7: one image line
// each, the argument being the line's imaginary part.
#pragma once

void UseLibP2(double y);
void UseLibP3(double y);
void UseLibP4(double y);
void UseLibP5(double y);
void UseLibP6(double y);
void UseLibP7(double y);
