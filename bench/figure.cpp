/*
 * Prints benchmark rows and picks order statistics from samples, the median being the 0.5
 * percentile.
 */
#include "figure.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace duo::bench {

void PrintFigure(const Figure& figure) {
  if (figure.unit == "-") {
    // A row that only says why there is no figure.
    std::printf("%s\t-\t-\t-\t%s\n", figure.name.c_str(), figure.goal.c_str());
    std::fflush(stdout);
    return;
  }
  // A zero reference yields a ratio of 0 rather than a division by zero.
  double ratio = figure.reference != 0 ? figure.measured / figure.reference : 0;
  std::printf("%s\t%.6g %s\t%.6g %s\t%.4f\t%s\n", figure.name.c_str(), figure.measured,
              figure.unit.c_str(), figure.reference,
              figure.referenceUnit.empty() ? figure.unit.c_str() : figure.referenceUnit.c_str(),
              ratio, figure.goal.c_str());
  std::fflush(stdout);
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  // Truncation picks an actual sample, never an average: 7 values at 0.5 give index 3, 4 values
  // give index 2. Fraction 1 would land one past the end, hence the clamp.
  auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size()));
  return values[std::min(at, values.size() - 1)];
}

double Median(std::vector<double> values) {
  return Percentile(std::move(values), 0.5);
}

}  // namespace duo::bench
