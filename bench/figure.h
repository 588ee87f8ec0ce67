#pragma once

#include <string>
#include <vector>

namespace duo::bench {

// One row of the benchmark table: a figure measured against its reference in the same run.
struct Figure {
  std::string name;
  double measured = 0;
  double reference = 0;
  std::string unit;  // of measured, and of reference unless referenceUnit says otherwise
  std::string goal;
  std::string referenceUnit{};
};

// Writes the row as tab-separated fields (name, measured, reference, ratio, goal) on standard
// output, where bench/run gathers the rows of every program into one table.
void PrintFigure(const Figure& figure);

// The value below which `fraction` of the values lie; 0 for none.
double Percentile(std::vector<double> values, double fraction);
double Median(std::vector<double> values);

}  // namespace duo::bench
