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

// The squared modulus of the iterate that failed the bound test (the one a
// pixel's count is of), by these kernels' own steps for power 2 to 7 at c = re +
// im i; 0 for a pixel that never escaped. Smooth colouring needs how far past the
// bound the orbit went.
double EscapeSquare(int power, double re, double im);
