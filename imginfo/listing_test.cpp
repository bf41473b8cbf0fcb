#include "listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "finding.h"

namespace imginfo {
namespace {

// Warnings and notes stand above the problems, each kind in its own order, whatever the order in
// which they were found; the count is of the problems alone.
TEST(FindingLines, RemarksThenProblemsThenTheirCount) {
  const od::Diagnostics findings = {
      problem("a", "first problem"),
      finding(od::Severity::warning, "b", "a warning"),
      problem("c", "second problem"),
      finding(od::Severity::note, "d", "a note"),
  };
  EXPECT_EQ(findingLines(findings),
            "warning: a warning\nnote: a note\nproblem: first problem\nproblem: second problem\n"
            "problems: 2\n");
  EXPECT_EQ(findingLines({}), "problems: 0\n");
  EXPECT_EQ(findingLines({finding(od::Severity::note, "d", "n")}), "note: n\nproblems: 0\n");
}

}  // namespace
}  // namespace imginfo
