#pragma once

#include <string>

#include "coverage_report.h"

namespace vmmsim {

// The report as an lcov tracefile (the format that lcov and genhtml read): per file its
// functions (FN, FNDA), its branches (BRDA: 0 taken, 1 not taken; "-" where the branch never
// ran) and its lines (DA), each with its totals.
std::string lcovTracefile(const CoverageReport& report);

}  // namespace vmmsim
