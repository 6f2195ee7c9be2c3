// The step of perturbation for z -> z^n + c, written once for every kind of
// complex number that steps it: the deep engine's doubles and wide numbers
// (deep/wide.h) and the lanes' vectors (perturb_lanes.h). C has + and * of
// complex numbers and Times(C, double), a product of both parts by a real.
// The coefficients binom(n, j) Z^(n-j) are formed from Z itself, by the same
// products in the same order everywhere, so every kind gives the same bits.
#pragma once

constexpr int PerturbBinomial(int n, int j) {
  int b = 1;
  for (int i = 1; i <= j; ++i) b = b * (n - j + i) / i;
  return b;
}

// Z^1 ... Z^(N-1) into p[1] ... p[N-1].
template <int N, class C>
inline void PerturbPowers(C z, C *p) {
  p[1] = z;
  for (int k = 2; k < N; ++k) p[k] = p[k - 1] * z;
}

// (Z + d)^n - Z^n + dc = d (c_1 + d (c_2 + ... + d (c_(n-1) + d))) + dc.
template <int N, class C>
inline C PerturbStep(C z, C d, C dc) {
  C p[N];
  PerturbPowers<N>(z, p);
  C w = Times(p[1], N) + d;
  for (int j = N - 2; j >= 1; --j) w = Times(p[N - j], PerturbBinomial(N, j)) + d * w;
  return d * w + dc;
}

// c_1 = n Z^(n-1), the linear part of the step, formed as the step forms it.
template <int N, class C>
inline C PerturbLinear(C z) {
  C p[N];
  PerturbPowers<N>(z, p);
  return Times(p[N - 1], N);
}
