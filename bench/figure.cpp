#include "figure.h"

#include <cstdio>

namespace duo::bench {

void PrintFigure(const Figure& figure) {
  double ratio = figure.reference != 0 ? figure.measured / figure.reference : 0;
  std::printf("%s\t%.6g %s\t%.6g %s\t%.4f\t%s\n", figure.name.c_str(), figure.measured,
              figure.unit.c_str(), figure.reference, figure.unit.c_str(), ratio,
              figure.goal.c_str());
  std::fflush(stdout);
}

}  // namespace duo::bench
