#include "fractal/kernels.h"

#include <vector>

#include "display/windows.h"
#include "fractal/columns.h"
#include "fractal/pixels.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/view.h"

// These are the reference kernels: every faster kernel must give the same bits,
// so each update is written in exactly the order of operations it has always
// had (the build forbids fused multiply-adds for the same reason).

namespace {

// The constants of the updates, formed from Two as the original formulas form
// them.
struct Constants {
  double two, three, four;
};

// One step z -> z^n + c for each power, from the old x, y and the squares that
// the bound test has just formed.
struct StepP2 {
  static void Next(double &x, double &y, double x2, double y2, double re, double im,
                   const Constants &k) {
    double nx = re + (x2 - y2);
    double ny = im + (k.two * y) * x;
    x = nx;
    y = ny;
  }
};

struct StepP3 {
  static void Next(double &x, double &y, double x2, double y2, double re, double im,
                   const Constants &k) {
    double nx = re + (x2 - k.three * y2) * x;
    double ny = im + (k.three * x2 - y2) * y;
    x = nx;
    y = ny;
  }
};

struct StepP4 {
  static void Next(double &x, double &y, double x2, double y2, double re, double im,
                   const Constants &k) {
    double nx = re + ((x2 - y2) * (x2 - y2) - (k.four * x2) * y2);
    double ny = im + (((x2 - y2) * k.four) * y) * x;
    x = nx;
    y = ny;
  }
};

struct StepP5 {
  static void Next(double &x, double &y, double x2, double y2, double re, double im,
                   const Constants &k) {
    double nx = re + (((x2 - y2) * (x2 - k.three * y2)) * x +
                      (((y2 - k.three * x2) * x) * y2) * k.two);
    double ny = im + ((((x2 - k.three * y2) * x2) * y) * k.two -
                      ((y2 - k.three * x2) * (x2 - y2)) * y);
    x = nx;
    y = ny;
  }
};

// a + bi = z^3, the base of the two highest powers.
struct Cube {
  double a, b;
};

Cube CubeOf(double x, double y, double x2, double y2, const Constants &k) {
  return {(x2 - k.three * y2) * x, (k.three * x2 - y2) * y};
}

struct StepP6 {
  static void Next(double &x, double &y, double x2, double y2, double re, double im,
                   const Constants &k) {
    Cube c = CubeOf(x, y, x2, y2, k);
    double nx = re + (c.a * c.a - c.b * c.b);
    double ny = im + (c.a * c.b) * k.two;
    x = nx;
    y = ny;
  }
};

struct StepP7 {
  static void Next(double &x, double &y, double x2, double y2, double re, double im,
                   const Constants &k) {
    Cube c = CubeOf(x, y, x2, y2, k);
    double p = c.a * c.a - c.b * c.b;  // z^6
    double q = (c.a * c.b) * k.two;
    double nx = re + (p * x - q * y);
    double ny = im + (p * y + q * x);
    x = nx;
    y = ny;
  }
};

// The colour index of c = re + im i: the number of the first iterate outside
// the bound, counting c itself as the first, or NeverEscaped.
// The colour index of c, and in square the squared modulus of the iterate that
// failed the bound test (0 when none did).
template <typename Step>
uint16_t Escape(double re, double im, int32_t maxCnt, double limit, const Constants &k,
                double &square) {
  double x = re, y = im;
  for (int32_t count = 1; count < maxCnt; ++count) {
    double x2 = x * x, y2 = y * y;
    // Written so that a NaN sum counts as escaped.
    if (!(x2 + y2 <= limit)) {
      square = x2 + y2;
      return static_cast<uint16_t>(count);
    }
    Step::Next(x, y, x2, y2, re, im, k);
  }
  square = 0;
  return NeverEscaped;
}

template <typename Step>
double EscapeSquareOf(double re, double im, int32_t maxCnt, double limit, const Constants &k) {
  double square = 0;
  Escape<Step>(re, im, maxCnt, limit, k, square);
  return square;
}

template <typename Step>
void Line(double im) {
  const int32_t maxCnt = MaxCnt;
  const double limit = Limit;
  const int32_t width = RightEdge;
  const bool trueColour = BPP >= 2;
  const uint32_t *table = ColorTable32;
  const Constants k{Two, (Two + Two + Two) / Two, Two + Two};
  uint32_t *out = LPixelBuf;
  std::vector<double> re(width > 0 ? width : 0);
  IntegerColumns(re.data(), width);
  for (int32_t col = 0; col < width; ++col) {
    double square;
    uint16_t index = Escape<Step>(re[col], im, maxCnt, limit, k, square);
    if (trueColour)
      *out++ = table[index];
    else
      PlotIt(index);
  }
  LPixelBuf = out;
}

}  // namespace

void ScalarLineP2(double y) { Line<StepP2>(y); }
void ScalarLineP3(double y) { Line<StepP3>(y); }
void ScalarLineP4(double y) { Line<StepP4>(y); }
void ScalarLineP5(double y) { Line<StepP5>(y); }
void ScalarLineP6(double y) { Line<StepP6>(y); }
void ScalarLineP7(double y) { Line<StepP7>(y); }

double EscapeSquare(int power, double re, double im) {
  const Constants k{Two, (Two + Two + Two) / Two, Two + Two};
  using Of = double (*)(double, double, int32_t, double, const Constants &);
  static const Of of[] = {EscapeSquareOf<StepP2>, EscapeSquareOf<StepP3>, EscapeSquareOf<StepP4>,
                          EscapeSquareOf<StepP5>, EscapeSquareOf<StepP6>, EscapeSquareOf<StepP7>};
  return of[power - 2](re, im, MaxCnt, Limit, k);
}
