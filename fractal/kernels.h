// The scalar reference of the integer-power kernels z -> z^n + c, n = 2 ... 7:
// one whole line each, in column order, the argument being the line's
// imaginary part. Every faster path gives their bits.
#pragma once

void ScalarLineP2(double y);
void ScalarLineP3(double y);
void ScalarLineP4(double y);
void ScalarLineP5(double y);
void ScalarLineP6(double y);
void ScalarLineP7(double y);
