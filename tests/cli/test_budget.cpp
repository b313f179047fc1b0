// SPDX-License-Identifier: GPL-3.0-or-later
// tilora-solve's memory budget in the process: a search that ends just under --max-memory is
// never stopped by the budget on its way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Arguments.h"
#include "board/SliderCore.h"
#include "platform/Platform.h"
#include "solver/Search.h"

namespace {

// The memory the search of a case holds at most, as its budget counts it.
std::size_t SearchPeak(const tilora::cli::Case& c) {
  tilora::SliderCore b(tilora::TemplatePanel{}, c.ncols, c.nrows);
  b.targettype = c.targettype;
  b.ResetToTarget();
  b.SetLayout(c.layout);
  b.weight = c.weight;
  std::uint8_t blank = 0;
  tilora::TBoardRecs goal;
  b.MakeTarget(blank, goal);
  return b.Search(goal, [](const tilora::TSearch&) {}).peakbytes;
}

tilora::cli::Options Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv{"tilora-solve"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  return tilora::cli::ParseArguments(static_cast<int>(argv.size()), argv.data());
}

TEST(CliBudget, ASearchEndingJustUnderItsBudgetRunsToItsEnd) {
  const std::vector<std::string> korf1 = {"--weight", "28", "(13,6,8,12,15,14,0,10,11,7,4,5,9,1,3,2)"};
  const std::size_t peak = SearchPeak(Parse(korf1).single);
  ASSERT_GT(peak, std::size_t{4} << 20);
  const std::size_t mb = (peak + (1u << 20) - 1) >> 20;  // the least whole budget it fits in
  std::vector<std::string> args = {"--max-memory", std::to_string(mb)};
  args.insert(args.end(), korf1.begin(), korf1.end());
  const tilora::cli::Options fits = Parse(args);
  const tilora::cli::Result r = tilora::cli::Run(fits.single, {fits.memorylimit, false, true});
  EXPECT_TRUE(r.solved);
  EXPECT_EQ(r.reason, "solved");

  args[1] = std::to_string(mb - 1);
  const tilora::cli::Options tight = Parse(args);
  EXPECT_THROW(tilora::cli::Run(tight.single, {tight.memorylimit, false, true}), tilora::EOutOfMemory);
}

}  // namespace
