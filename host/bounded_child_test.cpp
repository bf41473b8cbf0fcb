#include "bounded_child.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace host {
namespace {

using std::chrono::milliseconds;

TEST(RunInBoundedChild, GivesBackTheTextWithinTheBounds) {
  EXPECT_EQ(runInBoundedChild([] { return std::string("done"); }, 4, milliseconds(5000)), "done");
  EXPECT_EQ(runInBoundedChild([] { return std::string(); }, 4, milliseconds(5000)), "");
  // Memory the child takes is its own: the parent's stays as it was.
  std::string parent = "kept";
  EXPECT_EQ(runInBoundedChild(
                [&] {
                  parent = "changed";
                  return parent;
                },
                16, milliseconds(5000)),
            "changed");
  EXPECT_EQ(parent, "kept");
}

TEST(RunInBoundedChild, NothingPastTheOutputOrTheTime) {
  EXPECT_EQ(runInBoundedChild([] { return std::string(5, 'x'); }, 4, milliseconds(5000)),
            std::nullopt);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(runInBoundedChild(
                [] {
                  std::this_thread::sleep_for(std::chrono::seconds(60));
                  return std::string("late");
                },
                16, milliseconds(200)),
            std::nullopt);
  // Killed at the limit, not waited for to its end.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

}  // namespace
}  // namespace host
