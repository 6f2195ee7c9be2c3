// The columns of the integer kernels: the window's always the running sum of DX,
// bit for bit; an image for a caller's the running sum where it stays within an
// eighth of a pixel of the view, each column's own quotient on wide images at
// high magnifications, where the sum drifted by pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fractal/columns.h"
#include "shared/view.h"

namespace {

struct View {
  int32_t width;
  double centre;  // the real part at the middle column
  double factor;
};

void Take(const View &v) { SetView(v.width / 2 - v.centre * v.factor, 0, v.factor); }

std::vector<double> RunningSum(int32_t width) {
  std::vector<double> re(width);
  double sum = (0 - XCenter) / Factor;
  for (double &r : re) {
    r = sum;
    sum = sum + DX;
  }
  return re;
}

// The farthest a column lies from its place, in pixels, counted in long double.
double Drift(const std::vector<double> &re) {
  long double most = 0;
  for (size_t k = 0; k < re.size(); k++) {
    const long double place = (static_cast<long double>(k) - XCenter) / Factor;
    most = std::max(most, std::fabs((re[k] - place) * static_cast<long double>(Factor)));
  }
  return static_cast<double>(most);
}

TEST(FractalColumns, TheRunningSumStaysWhereItHolds) {
  const View views[] = {{989, -0.5, 128}, {989, -0.7436, 1e9}, {16362, -0.5, 6000},
                        {65536, -0.75, 1e6}, {1, 0.3, 1e13}};
  for (ColumnRule rule : {ColumnRule::RunningSum, ColumnRule::WithinEighth}) {
    UseColumnRule(rule);
    for (const View &v : views) {
      Take(v);
      std::vector<double> re(v.width);
      IntegerColumns(re.data(), v.width);
      EXPECT_EQ(re, RunningSum(v.width)) << v.width << " at " << v.factor;
    }
  }
  UseColumnRule(ColumnRule::RunningSum);
}

TEST(FractalColumns, WideViewsOfCallersAtHighMagnificationTakeEachColumnsPlace) {
  const View views[] = {{16362, -0.7436438870371587, 1e12}, {16362, -0.7436438870371587, 1e13},
                        {65536, 0.2501, 1e12}, {989, -1.7548776662466927, 1e14}};
  for (const View &v : views) {
    Take(v);
    const std::vector<double> summed = RunningSum(v.width);
    ASSERT_GT(Drift(summed), ColumnDriftMost) << "no drift to mend at " << v.factor;
    std::vector<double> re(v.width);
    UseColumnRule(ColumnRule::WithinEighth);
    IntegerColumns(re.data(), v.width);
    EXPECT_LE(Drift(re), ColumnDriftMost) << v.width << " at " << v.factor;
    for (int32_t k : {0, v.width / 2, v.width - 1}) EXPECT_EQ(re[k], (k - XCenter) / Factor) << k;
    // The window's image is the running sum's, drift and all.
    UseColumnRule(ColumnRule::RunningSum);
    IntegerColumns(re.data(), v.width);
    EXPECT_EQ(re, summed) << v.width << " at " << v.factor;
  }
}

}  // namespace
