#pragma once

#include <cstdio>

#include "record/outcome_chart.h"

namespace duo {

// --stats: the summary of the user's record on `out`, then after a blank line the chart of its
// outcomes in `glyphs`; a warning for skipped lines and any failure on `err`. Returns the exit
// status: 0, or 1 when the record cannot be read or the summary cannot be written.
int ShowStatistics(std::FILE* out, std::FILE* err, ChartGlyphs glyphs = ChartGlyphs::Blocks);

}  // namespace duo
