/*
 * Sums a line's real parts column by column, then replaces them all with quotients if one drifted
 * too far and the rule allows it.
 */
#include "fractal/columns.h"

#include <cmath>

#include "shared/view.h"

namespace {

ColumnRule Rule = ColumnRule::RunningSum;

}  // namespace

void UseColumnRule(ColumnRule rule) { Rule = rule; }

ColumnRule CurrentColumnRule() { return Rule; }

void IntegerColumns(double *re, int32_t width) {
  const double dx = DX;
  double sum = (0 - XCenter) / Factor;
  bool holds = true;
  for (int32_t k = 0; k < width; ++k) {
    re[k] = sum;
    // Times Factor, the gap is in pixels; a NaN fails the comparison and counts as drift.
    holds = holds && std::fabs(sum - (k - XCenter) / Factor) * Factor <= ColumnDriftMost;
    sum = sum + dx;
  }
  if (holds || Rule == ColumnRule::RunningSum) return;
  for (int32_t k = 0; k < width; ++k) re[k] = (k - XCenter) / Factor;
}
